/*
 * Checks the parameter set that a Velmo instance defines: each definition against an expected
 * table, and the order of the definition calls recorded while the constructor runs. It also checks
 * the text each kind of parameter displays, the plug-in's profile and host identifiers, and the
 * derived members a new instance starts with. Every test constructs its own instance, and the last
 * one confirms that two instances keep separate state.
 */
#include "VelmoFixture.h"

#include <string>
#include <vector>

namespace
{
// Value text with the unit label where one applies, as GetDisplayWithLabel gives it.
std::string BubbleText(const iplug::IParam& p)
{
  std::string s;
  p.GetDisplayWithLabel(s);
  return s;
}
} // namespace

TEST(ParameterSet, DefinitionsMatchTheTable)
{
  Velmo plugin(iplug::CreationArgs{});
  ASSERT_EQ(plugin.NParams(), kParamCount);
  // One row per parameter: only Bypass defaults to 1, the three int rows have step 1 and precision
  // 0, and only Atten has a unit label.
  const struct
  {
    int index;
    const char* name;
    iplug::IParam::EParamType type;
    double def, min, max, step;
    const char* label;
    int precision;
  } rows[] = {
      {kGain, "Gain", iplug::IParam::kTypeInt, 0, 0, 10, 1.0, "", 0},
      {kHighBoost, "High Boost", iplug::IParam::kTypeDouble, 0, 0, 10, 0.1, "", 1},
      {kHighAtten, "High Atten", iplug::IParam::kTypeDouble, 0, 0, 10, 0.1, "", 1},
      {kLowBoost, "Low Boost", iplug::IParam::kTypeDouble, 0, 0, 10, 0.1, "", 1},
      {kLowAtten, "Low Atten", iplug::IParam::kTypeDouble, 0, 0, 10, 0.1, "", 1},
      {kAtten, "Atten", iplug::IParam::kTypeDouble, 0, -12, 12, 0.1, "dB", 1},
      {kOversampling, "Oversampling", iplug::IParam::kTypeInt, 0, 0, 1, 1.0, "", 0},
      {kBypass, "Bypass", iplug::IParam::kTypeInt, 1, 0, 1, 1.0, "", 0},
  };
  for (const auto& r : rows)
  {
    const iplug::IParam& p = *plugin.GetParam(r.index);
    SCOPED_TRACE(r.name);
    EXPECT_STREQ(p.GetName(), r.name);
    EXPECT_EQ(p.Type(), r.type);
    EXPECT_EQ(p.GetDefault(), r.def);
    // A fresh instance holds each default as its value.
    EXPECT_EQ(p.Value(), r.def);
    EXPECT_EQ(p.GetMin(), r.min);
    EXPECT_EQ(p.GetMax(), r.max);
    EXPECT_EQ(p.GetStep(), r.step);
    EXPECT_STREQ(p.GetUnitLabel(), r.label);
    EXPECT_STREQ(p.GetGroup(), "");
    EXPECT_EQ(p.GetDisplayPrecision(), r.precision);
    // Int parameters are the stepped ones; doubles are not.
    EXPECT_EQ(p.GetStepped(), r.type == iplug::IParam::kTypeInt);
    EXPECT_TRUE(p.GetCanAutomate());
    EXPECT_EQ(p.Unit(), 21);
  }
}

// The framework is told of the parameters in a fixed order: "Gain" and its eleven texts, the
// five knobs, then "Bypass" before "Oversampling", whose two texts come last. No other
// parameter has a display text.
TEST(ParameterSet, DefinedInTheirOrderWithTheirDisplayTexts)
{
  using Recording = iplug::IParam::DefinitionRecording;
  struct Call
  {
    // Position of the recorded parameter in the plugin, so that calls compare by index rather than
    // by pointer.
    int index;
    Recording::ECall call;
    std::string text;
    double value;
  };
  const char* gainTexts[] = {"20dB", "25dB", "30dB", "35dB", "40dB", "45dB",
                             "50dB", "55dB", "60dB", "65dB", "70dB"};
  std::vector<Call> expected = {{kGain, Recording::kInitInt, "Gain", 0.0}};
  for (int step = 0; step <= 10; ++step)
    expected.push_back({kGain, Recording::kDisplayText, gainTexts[step], double(step)});
  const std::vector<Call> rest = {
      {kHighBoost, Recording::kInitDouble, "High Boost", 0.0},
      {kHighAtten, Recording::kInitDouble, "High Atten", 0.0},
      {kLowBoost, Recording::kInitDouble, "Low Boost", 0.0},
      {kLowAtten, Recording::kInitDouble, "Low Atten", 0.0},
      {kAtten, Recording::kInitDouble, "Atten", 0.0},
      {kBypass, Recording::kInitInt, "Bypass", 0.0},
      {kOversampling, Recording::kInitInt, "Oversampling", 0.0},
      {kOversampling, Recording::kDisplayText, "Oversampling Off", 0.0},
      {kOversampling, Recording::kDisplayText, "Oversampling On", 1.0},
  };
  expected.insert(expected.end(), rest.begin(), rest.end());

  std::vector<Call> made;
  {
    // The recording is made before the plugin so that it captures the calls the constructor makes.
    // The lookup runs while the plugin still lives, because the recorded pointers are compared
    // with its parameters.
    Recording recording;
    Velmo plugin(iplug::CreationArgs{});
    for (const Recording::Call& c : recording.Calls())
    {
      // Stays -1 when the recorded pointer matches none of this plugin's parameters.
      int index = -1;
      for (int i = 0; i < plugin.NParams(); ++i)
        if (plugin.GetParam(i) == c.param) index = i;
      made.push_back({index, c.call, c.text, c.value});
    }
  }
  // One Gain initialisation, its eleven texts and nine further calls give 21 expected entries.
  ASSERT_EQ(made.size(), expected.size());
  for (std::size_t i = 0; i < made.size(); ++i)
  {
    EXPECT_EQ(made[i].index, expected[i].index) << "call " << i;
    EXPECT_EQ(made[i].call, expected[i].call) << "call " << i;
    EXPECT_EQ(made[i].text, expected[i].text) << "call " << i;
    EXPECT_EQ(made[i].value, expected[i].value) << "call " << i;
  }
}

TEST(ParameterSet, BubbleTextsOfEveryKind)
{
  Velmo plugin(iplug::CreationArgs{});
  const char* gainTexts[] = {"20dB", "25dB", "30dB", "35dB", "40dB", "45dB",
                             "50dB", "55dB", "60dB", "65dB", "70dB"};
  for (int step = 0; step <= 10; ++step)
  {
    // Step n shows 20 + 5n dB, so step 3 gives "35dB" with no label added.
    plugin.GetParam(kGain)->Set(step);
    EXPECT_EQ(BubbleText(*plugin.GetParam(kGain)), gainTexts[step]);
  }
  EXPECT_EQ(BubbleText(*plugin.GetParam(kOversampling)), "Oversampling Off");
  plugin.GetParam(kOversampling)->Set(1);
  EXPECT_EQ(BubbleText(*plugin.GetParam(kOversampling)), "Oversampling On");

  const struct
  {
    int index;
    double value;
    const char* text;
  } cases[] = {{kHighBoost, 7.3, "7.3"}, {kLowAtten, 0.0, "0.0"},   {kAtten, -3.5, "-3.5 dB"},
               {kAtten, -0.0, "0.0 dB"}, {kAtten, 12.0, "12.0 dB"}, {kBypass, 1.0, "1"}};
  // Atten carries its dB label and shows -0.0 as 0.0; Bypass has no display text and no label, so
  // it shows the bare "1".
  for (const auto& c : cases)
  {
    plugin.GetParam(c.index)->Set(c.value);
    EXPECT_EQ(BubbleText(*plugin.GetParam(c.index)), c.text) << c.value;
  }
}

TEST(ParameterSet, ProfileAndHostIdentifiers)
{
  Velmo plugin(iplug::CreationArgs{});
  EXPECT_STREQ(plugin.GetPluginName(), "Velmo");
  EXPECT_STREQ(plugin.GetProductName(), "Velmo");
  EXPECT_STREQ(plugin.GetMfrName(), "Tarnwell");
  EXPECT_STREQ(plugin.GetChannelIOStr(), "1-1 2-2");
  EXPECT_EQ(plugin.GetPluginVersion(), 0x00050000);
  EXPECT_EQ(plugin.GetPluginVersionStr(), "v5.0.0");
  EXPECT_EQ(plugin.GetUniqueID(), 0x564C4D31); // 'VLM1'
  EXPECT_EQ(plugin.GetMfrID(), 0x54617277);    // 'Tarw'
  EXPECT_EQ(plugin.GetLatency(), 0);
  EXPECT_EQ(plugin.GetPluginType(), 0);
  EXPECT_FALSE(plugin.DoesMIDIIn());
  EXPECT_FALSE(plugin.DoesMIDIOut());
  EXPECT_TRUE(plugin.DoesStateChunks());
  EXPECT_TRUE(plugin.HasUI());
  EXPECT_FALSE(plugin.GetHostResize());
  EXPECT_STREQ(plugin.GetBundleID(), "");
  EXPECT_EQ(plugin.GetEditorWidth(), 793);
  EXPECT_EQ(plugin.GetEditorHeight(), 295);
  EXPECT_EQ(plugin.GetMinWidth(), 396);
  EXPECT_EQ(plugin.GetMaxWidth(), 1586);
  EXPECT_EQ(plugin.GetMinHeight(), 147);
  EXPECT_EQ(plugin.GetMaxHeight(), 590);
  ASSERT_EQ(plugin.NPresets(), 1);
  EXPECT_STREQ(plugin.GetPresetName(0), "empty");

  // Host identifiers are the 1-based index as text, so "1" is index 0; "9" lies past the eight
  // parameters, and a name is not an identifier.
  for (int i = 0; i < kParamCount; ++i)
    EXPECT_EQ(plugin.ParamIndexFromIdentifier(std::to_string(i + 1).c_str()), i);
  EXPECT_EQ(plugin.ParamIndexFromIdentifier("9"), iplug::kNoParameter);
  EXPECT_EQ(plugin.ParamIndexFromIdentifier("Master Bypass"), iplug::kNoParameter);
}

TEST(ParameterSet, NewInstanceStartsAtTheDefaultsDerivedValues)
{
  Velmo plugin(iplug::CreationArgs{});
  EXPECT_EQ(plugin.mDenormalOffset, 1e-15);
  // Gain's default step 0 gives a drive of 10^((0 - 5) / 4) = 10^-1.25 and the first amount, 0.01.
  EXPECT_EQ(plugin.mDrive.load(), std::pow(10.0, -1.25));
  EXPECT_EQ(plugin.mGainFilterAmount.load(), 0.01);
  EXPECT_EQ(plugin.mOutputGain.load(), 1.0);
  EXPECT_EQ(plugin.mEngaged.load(), 1);
  EXPECT_EQ(plugin.mOversamplingFactor.load(), 0);
  EXPECT_EQ(plugin.mEngagedLatency.load(), 16);
  for (const auto* knob :
       {&plugin.mHighBoost, &plugin.mHighAtten, &plugin.mLowBoost, &plugin.mLowAtten})
    EXPECT_EQ(knob->load(), 0.0);

  // The same values come out of the conversion of the defaults.
  Velmo converted(iplug::CreationArgs{});
  // Running the conversion over each default index must reproduce what the constructor set.
  for (int i = 0; i < kParamCount; ++i)
    converted.ApplyParamChange(i);
  EXPECT_EQ(converted.mDrive.load(), plugin.mDrive.load());
  EXPECT_EQ(converted.mGainFilterAmount.load(), plugin.mGainFilterAmount.load());
  EXPECT_EQ(converted.mOutputGain.load(), plugin.mOutputGain.load());
  EXPECT_EQ(converted.mEngaged.load(), plugin.mEngaged.load());
  EXPECT_EQ(converted.mEngagedLatency.load(), plugin.mEngagedLatency.load());
}

TEST(ParameterSet, TwoInstancesShareNoMember)
{
  Velmo a(iplug::CreationArgs{}), b(iplug::CreationArgs{});
  // Only a is changed, so b keeping unity gain and an Atten of 0 shows that no state is shared.
  a.GetParam(kAtten)->Set(6.0);
  a.ApplyParamChange(kAtten);
  EXPECT_NE(a.mOutputGain.load(), b.mOutputGain.load());
  EXPECT_EQ(b.GetParam(kAtten)->Value(), 0.0);
}
