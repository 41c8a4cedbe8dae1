/*
 * Unit tests for the framework core beneath the plugin: bounded byte-chunk reads, channel I/O
 * parsing, profile handling, default processing and the three roads by which a parameter value
 * changes. RecordingPlugin builds a plugin from a fixed profile and overrides the notification,
 * apply and host-inform hooks to log each call, so a test can check which ones ran, with what
 * values and in what order.
 */
#include "IByteChunk.h"
#include "IPlugAAX.h"
#include "IPlugChannelIO.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace iplug;

namespace
{
// The version 0x00050102 is expected to read back as "v5.1.2", and the swapped widths as 20 to
// 400.
PluginProfile TestProfile()
{
  PluginProfile p{};
  p.nParams = 3;
  p.nPresets = 1;
  p.channelIOStr = "1-1 2-2";
  p.pluginName = "Test";
  p.productName = "Test";
  p.mfrName = "Maker";
  p.vendorVersion = 0x00050102;
  p.uniqueID = MakeFourCC('T', 'e', 's', 't');
  p.mfrID = MakeFourCC('M', 'k', 'r', '1');
  p.latency = 0;
  p.plugWidth = 100;
  p.plugHeight = 50;
  p.plugMinWidth = 400; // given the wrong way round on purpose
  p.plugMaxWidth = 20;
  p.plugMinHeight = 10;
  p.plugMaxHeight = 90;
  p.bundleID = "";
  return p;
}

// Records every notification with its source.
class RecordingPlugin : public IPlugAAX
{
public:
  // Each of the three parameters spans 0 to 10 in steps of 0.1, so a normalised 0.5 becomes 5.0.
  RecordingPlugin() : IPlugAAX(CreationArgs{}, TestProfile())
  {
    for (int i = 0; i < NParams(); ++i)
      GetParam(i)->InitDouble("p", 0.0, 0.0, 10.0, 0.1);
  }
  // Records first and then forwards to the base so its handling still runs; every road tested here
  // must pass offset -1.
  void OnParamChange(int idx, EParamSource source, int offset) override
  {
    mSources.push_back({idx, source});
    EXPECT_EQ(offset, -1);
    IPlugAAX::OnParamChange(idx, source, offset);
  }
  void ApplyParamChange(int idx) override { mApplied.push_back({idx, GetParam(idx)->Value()}); }
  // Replaced so host notifications are only recorded, which lets a test tell the editor road from
  // the others.
  void InformHostOfParamChange(int idx, double normalized) override
  {
    mInformed.push_back({idx, normalized});
  }

  std::vector<std::pair<int, EParamSource>> mSources;
  std::vector<std::pair<int, double>> mApplied;
  std::vector<std::pair<int, double>> mInformed;
};
} // namespace

TEST(IByteChunk, ReadsAreBoundedAndReturnTheNextPosition)
{
  IByteChunk chunk;
  const int32_t a = 7;
  const double b = 2.5;
  chunk.Put(&a);
  chunk.Put(&b);
  ASSERT_EQ(chunk.Size(), 12);
  int32_t ra = 0;
  double rb = 0;
  // Get returns the position after the value it read: the 4-byte int32 ends at 4, the double after
  // it at 12.
  EXPECT_EQ(chunk.Get(&ra, 0), 4);
  EXPECT_EQ(chunk.Get(&rb, 4), 12);
  EXPECT_EQ(ra, 7);
  EXPECT_EQ(rb, 2.5);
  // A double at 5 would need bytes 5 to 12 of a 12-byte chunk, so it fails with -1, as do a
  // negative start and a start at the end.
  EXPECT_EQ(chunk.Get(&rb, 5), -1);
  EXPECT_EQ(chunk.Get(&ra, -1), -1);
  EXPECT_EQ(chunk.Get(&ra, 12), -1);
}

TEST(ChannelIO, ParsesConfigurationsBusesAndMaxima)
{
  std::vector<std::unique_ptr<IOConfig>> configs;
  int maxIn, maxOut, maxInBuses, maxOutBuses;
  ASSERT_EQ(ParseChannelIOStr("1-1 2-2", configs, maxIn, maxOut, maxInBuses, maxOutBuses), 2);
  EXPECT_EQ(configs[0]->NChansOnBus(kInput, 0), 1);
  EXPECT_EQ(configs[0]->NChansOnBus(kOutput, 0), 1);
  EXPECT_EQ(configs[1]->NChansOnBus(kInput, 0), 2);
  EXPECT_EQ(configs[1]->NBuses(kOutput), 1);
  EXPECT_EQ(std::make_pair(maxIn, maxOut), std::make_pair(2, 2));
  EXPECT_EQ(std::make_pair(maxInBuses, maxOutBuses), std::make_pair(1, 1));

  configs.clear();
  // Two stereo buses on the input side, and the maximum input channel count sums them to 4.
  ASSERT_EQ(ParseChannelIOStr("2.2-2", configs, maxIn, maxOut, maxInBuses, maxOutBuses), 1);
  EXPECT_EQ(configs[0]->NBuses(kInput), 2);
  EXPECT_EQ(maxIn, 4);
  EXPECT_EQ(maxInBuses, 2);
}

TEST(PluginBase, KeepsTheProfileWithOrderedLimitsAndOneEmptyPreset)
{
  RecordingPlugin plugin;
  EXPECT_STREQ(plugin.GetPluginName(), "Test");
  EXPECT_EQ(plugin.GetPluginVersionStr(), "v5.1.2");
  EXPECT_EQ(plugin.GetMinWidth(), 20);
  EXPECT_EQ(plugin.GetMaxWidth(), 400);
  EXPECT_EQ(plugin.GetMinHeight(), 10);
  EXPECT_EQ(plugin.GetMaxHeight(), 90);
  ASSERT_EQ(plugin.NPresets(), 1);
  EXPECT_STREQ(plugin.GetPresetName(0), "empty");
  EXPECT_EQ(plugin.NParams(), 3);
}

TEST(PluginProcessor, StartsAt48kWithTheProfileLatencyAndCopiesByDefault)
{
  RecordingPlugin plugin;
  EXPECT_EQ(plugin.GetSampleRate(), 48000.0);
  EXPECT_EQ(plugin.GetLatency(), 0);
  plugin.SetLatency(16);
  EXPECT_EQ(plugin.GetLatency(), 16);

  sample inL[3] = {1, 2, 3}, inR[3] = {4, 5, 6}, outL[3] = {9, 9, 9}, outR[3] = {9, 9, 9};
  sample* in[2] = {inL, inR};
  sample* out[2] = {outL, outR};
  // With no processing overridden, the chain copies each input to its output, overwriting the 9s.
  plugin.RunSignalChain(in, out, 3);
  EXPECT_EQ(outL[2], 3.0);
  EXPECT_EQ(outR[0], 4.0);
}

TEST(HostRoad, IdentifiersOneToNReachTheParameterWithSourceHost)
{
  RecordingPlugin plugin;
  const struct
  {
    const char* id;
    int index;
  } cases[] = {{"1", 0},
               {"3", 2},
               {"0", -1},
               {"4", -1},
               {"Master Bypass", -1},
               {"", -1},
               {"01", -1},
               {"2x", -1},
               {"99999999999999999999", -1}};
  // Only plain decimal numbers from 1 to NParams are accepted; names, zero, a leading zero,
  // trailing text, empty input and overflowing digits give -1.
  for (const auto& c : cases)
    EXPECT_EQ(plugin.ParamIndexFromIdentifier(c.id), c.index) << c.id;

  EXPECT_TRUE(plugin.UpdateParameterFromHost("2", 0.5));
  EXPECT_FALSE(plugin.UpdateParameterFromHost("Master Bypass", 1.0));
  ASSERT_EQ(plugin.mSources.size(), 1u);
  EXPECT_EQ(plugin.mSources[0], std::make_pair(1, kHost));
  // The applied value is already 5.0, so the parameter was stored before the notification ran; the
  // host road does not inform the host.
  EXPECT_EQ(plugin.mApplied[0], std::make_pair(1, 5.0)); // stored before the notification
  EXPECT_TRUE(plugin.mInformed.empty());
}

TEST(EditorRoad, StoresInformsTheHostThenNotifiesWithSourceUI)
{
  RecordingPlugin plugin;
  plugin.SendParameterValueFromUI(0, 0.25);
  ASSERT_EQ(plugin.mInformed.size(), 1u);
  EXPECT_EQ(plugin.mInformed[0], std::make_pair(0, 0.25));
  ASSERT_EQ(plugin.mSources.size(), 1u);
  EXPECT_EQ(plugin.mSources[0], std::make_pair(0, kUI));
  // The editor road informs the host with the normalised 0.25 and applies it as 2.5 on the 0 to 10
  // range.
  EXPECT_EQ(plugin.mApplied[0], std::make_pair(0, 2.5));
  EXPECT_STREQ(ParamSourceStrs[kUI], "UI");
  EXPECT_STREQ(ParamSourceStrs[kHost], "Host");
  EXPECT_STREQ(ParamSourceStrs[kPresetRecall], "Preset");
}

TEST(PresetRoad, RestoresEveryValueThenNotifiesAllInOrder)
{
  RecordingPlugin plugin;
  IByteChunk chunk;
  const double values[] = {1.0, 2.0, 3.0};
  for (double v : values)
    chunk.Put(&v);
  // Three doubles make 24 bytes, and the returned 24 is the position just past the last one read.
  EXPECT_EQ(plugin.UnserializeParams(chunk, 0), 24);
  ASSERT_EQ(plugin.mSources.size(), 3u);
  for (int i = 0; i < 3; ++i)
  {
    EXPECT_EQ(plugin.mSources[static_cast<size_t>(i)], std::make_pair(i, kPresetRecall));
    EXPECT_EQ(plugin.GetParam(i)->Value(), values[i]);
  }
}
