// Effect initialisation and the host parameters it creates, and the host's and the editor's
// roads to the plug-in's parameters.
#include "tests/aaxwrapper/WrapperFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace aaxtest;

// The probe records its events as letters, R for a reset, along with the rate it saw at each
// reset.
TEST(EffectInit, ReadsTheSampleRateThenResetsWithoutNotifying)
{
  InitialisedProbe probe(44100.0);
  EXPECT_EQ(probe.plug->GetSampleRate(), 44100.0);
  // One reset, after the rate was stored.
  EXPECT_EQ(probe.plug->events, "R");
  // The reset saw 44100, so the rate had been stored before the reset ran.
  EXPECT_EQ(probe.plug->resetRates, std::vector<double>{44100.0});
  // Initialisation notifies no parameter, reports no latency and posts no value to the controller.
  EXPECT_TRUE(probe.plug->notified.empty());
  EXPECT_TRUE(probe.controller.latencies.empty());
  EXPECT_TRUE(probe.controller.posted.empty());
}

TEST(EffectInit, AHostWithoutARateLeavesTheDefault)
{
  FakeController controller;
  // The fake controller's rate query fails. Initialize still succeeds, the 48000 default stays,
  // and the one reset still happens.
  controller.mSampleRateResult = AAX_ERROR_UNIMPLEMENTED;
  std::unique_ptr<ProbeVelmo, ReleaseObject> plug(new ProbeVelmo);
  EXPECT_EQ(plug->Initialize(&controller), AAX_SUCCESS);
  EXPECT_EQ(plug->GetSampleRate(), 48000.0);
  EXPECT_EQ(plug->events, "R");
  // Uninitialize runs before the ReleaseObject deleter releases the plug.
  plug->Uninitialize();
}

TEST(EffectInit, ListsTheEightParametersThenTheMasterBypass)
{
  InitialisedProbe probe;
  AAX_IEffectParameters& host = *probe.plug;

  // The rows follow the host's parameter indices: the eight plug-in parameters "1" to "8", then
  // the framework's master bypass.
  const struct
  {
    const char* id;
    const char* name;
    std::int32_t steps;
    double defaultNormalized;
    // Texts the host shows for normalised values: every value of a stepped parameter, and
    // across the range of a continuous one. The number and the label, never the editor's
    // display texts.
    std::vector<std::pair<double, const char*>> shown;
  } expected[] = {
      {"1",
       "Gain",
       11,
       0.0,
       {{0.0, "0"},
        {0.1, "1"},
        {0.2, "2"},
        {0.3, "3"},
        {0.4, "4"},
        {0.5, "5"},
        {0.6, "6"},
        {0.7, "7"},
        {0.8, "8"},
        {0.9, "9"},
        {1.0, "10"},
        {0.26, "3"}}},
      {"2", "High Boost", 0, 0.0, {{0.0, "0.0"}, {0.25, "2.5"}, {0.73, "7.3"}, {1.0, "10.0"}}},
      {"3", "High Atten", 0, 0.0, {{0.0, "0.0"}, {0.5, "5.0"}, {0.73, "7.3"}, {1.0, "10.0"}}},
      {"4", "Low Boost", 0, 0.0, {{0.0, "0.0"}, {0.5, "5.0"}, {0.73, "7.3"}, {1.0, "10.0"}}},
      {"5", "Low Atten", 0, 0.0, {{0.0, "0.0"}, {0.5, "5.0"}, {0.73, "7.3"}, {1.0, "10.0"}}},
      {"6",
       "Atten",
       0,
       0.5,
       {{0.0, "-12.0 dB"}, {0.4, "-2.4 dB"}, {0.5, "0.0 dB"}, {0.75, "6.0 dB"}, {1.0, "12.0 dB"}}},
      {"7", "Oversampling", 2, 0.0, {{0.0, "0"}, {0.4, "0"}, {0.6, "1"}, {1.0, "1"}}},
      {"8", "Bypass", 2, 1.0, {{0.0, "0"}, {0.4, "0"}, {0.6, "1"}, {1.0, "1"}}},
      {"MasterBypassID", "Master Bypass", 2, 0.0, {{0.0, "Off"}, {1.0, "On"}}},
  };
  std::int32_t count = 0;
  ASSERT_EQ(host.GetNumberOfParameters(&count), AAX_SUCCESS);
  ASSERT_EQ(count, 9);
  for (std::int32_t i = 0; i < count; ++i)
  {
    const auto& e = expected[i];
    SCOPED_TRACE(e.name);
    AAX_CParamID id = nullptr;
    ASSERT_EQ(host.GetParameterIDFromIndex(i, &id), AAX_SUCCESS);
    EXPECT_STREQ(id, e.id);
    const char* name = nullptr;
    EXPECT_EQ(host.GetParameterName(id, &name), AAX_SUCCESS);
    EXPECT_STREQ(name, e.name);
    bool automatable = false;
    EXPECT_EQ(host.GetParameterIsAutomatable(id, &automatable), AAX_SUCCESS);
    EXPECT_TRUE(automatable);
    std::int32_t steps = -1;
    EXPECT_EQ(host.GetParameterNumberOfSteps(id, &steps), AAX_SUCCESS);
    EXPECT_EQ(steps, e.steps);
    double value = -1.0;
    EXPECT_EQ(host.GetParameterDefaultNormalizedValue(id, &value), AAX_SUCCESS);
    EXPECT_EQ(value, e.defaultNormalized);
    // Right after initialisation every parameter's current value is its default.
    EXPECT_EQ(host.GetParameterNormalizedValue(id, &value), AAX_SUCCESS);
    EXPECT_EQ(value, e.defaultNormalized);
    for (const auto& [normalized, shown] : e.shown)
    {
      char text[32];
      EXPECT_EQ(host.GetParameterValueString(id, normalized, text, sizeof text), AAX_SUCCESS);
      EXPECT_STREQ(text, shown) << "at " << normalized;
    }
  }
  // The id starts out non-null to prove that an out-of-range index writes nullptr as well as
  // returning the error.
  AAX_CParamID id = "x";
  EXPECT_EQ(host.GetParameterIDFromIndex(9, &id), AAX_ERROR_INVALID_PARAMETER_INDEX);
  EXPECT_EQ(id, nullptr);
}

TEST(HostRoad, AHostValueReachesTheParameterAndItsMembers)
{
  InitialisedProbe probe;
  ProbeVelmo& plug = *probe.plug;

  // 0.75 on Atten gives -12 + 0.75 × 24 = 6 dB, and the output gain becomes the linear factor
  // 10^(6/20). The change is notified once, from the host.
  EXPECT_EQ(plug.SetParameterNormalizedValue("6", 0.75), AAX_SUCCESS);
  EXPECT_EQ(plug.GetParam(kAtten)->Value(), 6.0);
  EXPECT_EQ(plug.mOutputGain.load(), std::pow(10.0, 6.0 / 20.0));
  EXPECT_EQ(plug.notified,
            (std::vector<std::pair<int, iplug::EParamSource>>{{kAtten, iplug::kHost}}));
  double value = 0.0;
  EXPECT_EQ(plug.GetParameterNormalizedValue("6", &value), AAX_SUCCESS);
  EXPECT_EQ(value, 0.75);

  // A stepped parameter takes the nearest step.
  EXPECT_EQ(plug.SetParameterNormalizedValue("1", 0.34), AAX_SUCCESS);
  EXPECT_EQ(plug.GetParam(kGain)->Value(), 3.0);

  // Only the exact decimal strings "1" to "8" are accepted: leading zeros, out-of-range numbers,
  // the empty string and names are all rejected.
  for (const char* unknown : {"0", "9", "10", "01", "", "Gain"})
    EXPECT_EQ(plug.SetParameterNormalizedValue(unknown, 0.5), AAX_ERROR_INVALID_PARAMETER_ID)
        << unknown;
  EXPECT_EQ(plug.SetParameterNormalizedValue(nullptr, 0.5), AAX_ERROR_INVALID_PARAMETER_ID);
  // Only the two accepted sets notified; the rejected ids changed nothing.
  EXPECT_EQ(plug.notified.size(), 2u);
}

TEST(HostRoad, TheMasterBypassIsTheFrameworksOwn)
{
  InitialisedProbe probe;
  ProbeVelmo& plug = *probe.plug;

  EXPECT_FALSE(plug.IsMasterBypassed());
  EXPECT_EQ(plug.SetParameterNormalizedValue("MasterBypassID", 1.0), AAX_SUCCESS);
  EXPECT_TRUE(plug.IsMasterBypassed());
  double value = 0.0;
  EXPECT_EQ(plug.GetParameterNormalizedValue("MasterBypassID", &value), AAX_SUCCESS);
  EXPECT_EQ(value, 1.0);
  // No plug-in parameter moved, none was notified.
  EXPECT_TRUE(plug.notified.empty());
  // The plug-in's own Bypass parameter keeps its default of 1.0, separate from the master bypass.
  EXPECT_EQ(plug.GetParam(kBypass)->Value(), 1.0);

  // 0.2 reads as not bypassed.
  EXPECT_EQ(plug.SetParameterNormalizedValue("MasterBypassID", 0.2), AAX_SUCCESS);
  EXPECT_FALSE(plug.IsMasterBypassed());
}

TEST(EditorRoad, AnEditorEditAsksTheHostToTakeTheValue)
{
  InitialisedProbe probe;
  // An editor edit of 0.4 sets Low Boost to 4.0, posts the normalised value to the controller
  // under id "4", and notifies with the UI as source.
  probe.plug->SendParameterValueFromUI(kLowBoost, 0.4);
  EXPECT_EQ(probe.plug->GetParam(kLowBoost)->Value(), 4.0);
  EXPECT_EQ(probe.controller.posted, (std::vector<std::pair<std::string, double>>{{"4", 0.4}}));
  EXPECT_EQ(probe.plug->notified,
            (std::vector<std::pair<int, iplug::EParamSource>>{{kLowBoost, iplug::kUI}}));
}
} // namespace
