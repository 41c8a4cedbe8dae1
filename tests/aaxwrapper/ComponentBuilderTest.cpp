// The framework's setup record, the stem format of a bus and the component builder that turns
// a record into the host's component.
#include "tests/common/RecordingAaxHost.h"

#include "AAX_Exception.h"
#include "AAX_VEffectDescriptor.h"
#include "IPlugAAX_Describe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace aaxtest;
using iplug::SetupInfo;
using Properties = std::vector<std::pair<std::int32_t, std::int32_t>>;

// The default maker, product, native and offline type code, as the SetupInfo test checks; the
// expected property lists use it wherever a case leaves those codes unset.
constexpr std::int32_t kNone = 0x6E6F6E65;

TEST(SetupInfo, DefaultsDescribeAPlainBypassableMonoComponent)
{
  // A default-constructed record, the same one the "defaults" case of DescribeComponent builds
  // from.
  const SetupInfo s;
  EXPECT_FALSE(s.mGlobalMIDIWanted);
  EXPECT_STREQ(s.mGlobalMIDINode, "GlobalMIDI");
  EXPECT_EQ(s.mGlobalMIDIMask, 0xFFFFu);
  EXPECT_FALSE(s.mInputMIDIWanted);
  EXPECT_STREQ(s.mInputMIDINode, "InputMIDI");
  EXPECT_EQ(s.mInputMIDIMask, 0xFFFFu);
  EXPECT_EQ(s.mNumAdditionalInputMIDINodes, 0);
  EXPECT_FALSE(s.mOutputMIDIWanted);
  EXPECT_STREQ(s.mOutputMIDINode, "OutputMIDI");
  EXPECT_EQ(s.mOutputMIDIMask, 0xFFFFu);
  EXPECT_FALSE(s.mTransportWanted);
  EXPECT_STREQ(s.mTransportNode, "Transport");
  EXPECT_EQ(s.mMeterCount, 0);
  EXPECT_EQ(s.mMeterIDList, nullptr);
  EXPECT_EQ(s.mNumAuxOutputStems, 0);
  for (int i = 0; i < iplug::kMaxAuxOutputStems; ++i)
  {
    EXPECT_EQ(s.mAuxOutputNames[i], nullptr) << i;
    EXPECT_EQ(s.mAuxOutputFormats[i], AAX_EStemFormat(0x00000001)) << i;
  }
  EXPECT_EQ(static_cast<std::uint32_t>(s.mHybridInputStemFormat), 0xFF9C0000u);
  EXPECT_EQ(static_cast<std::uint32_t>(s.mHybridOutputStemFormat), 0xFF9C0000u);
  // The same 32 bits as the check above, read as a signed value.
  EXPECT_EQ(static_cast<std::int32_t>(s.mHybridInputStemFormat), -6553600);
  EXPECT_EQ(s.mMainInputStemFormat, AAX_EStemFormat(0x00000001));
  EXPECT_EQ(s.mMainOutputStemFormat, AAX_EStemFormat(0x00000001));
  EXPECT_FALSE(s.mProperty151Flag);
  EXPECT_TRUE(s.mBypassable);
  EXPECT_FALSE(s.mSideChainWanted);
  EXPECT_EQ(s.mMakerCode, 0x6E6F6E65u);
  EXPECT_EQ(s.mProductCode, 0x6E6F6E65u);
  EXPECT_EQ(s.mNativeTypeCode, 0x6E6F6E65u);
  EXPECT_EQ(s.mOfflineTypeCode, 0x6E6F6E65u);
  EXPECT_TRUE(s.mProperty304Flag);
  EXPECT_EQ(s.mInitialLatency, 0);
  EXPECT_EQ(iplug::kMaxAdditionalMIDINodes, 15);
  EXPECT_EQ(iplug::kMaxAuxOutputStems, 32);
}

TEST(BusStemFormat, ComesFromTheBusChannelCount)
{
  // The stem format follows the bus's channel count. One channel gives 0x00000001 and two give
  // 0x00010002. In these cases a missing bus, zero channels or six channels give 0xFF9C0000.
  const struct
  {
    const char* io;
    iplug::ERoute direction;
    int bus;
    AAX_EStemFormat format;
  } cases[] = {
      {"1-1", iplug::kInput, 0, AAX_EStemFormat(0x00000001)},
      {"1-1", iplug::kOutput, 0, AAX_EStemFormat(0x00000001)},
      {"2-2", iplug::kInput, 0, AAX_EStemFormat(0x00010002)},
      {"1-2", iplug::kOutput, 0, AAX_EStemFormat(0x00010002)},
      {"2.1-2", iplug::kInput, 1, AAX_EStemFormat(0x00000001)},
      {"1-1", iplug::kInput, 1, AAX_EStemFormat(0xFF9C0000)}, // no such bus
      {"0-1", iplug::kInput, 0, AAX_EStemFormat(0xFF9C0000)},
      {"6-6", iplug::kOutput, 0, AAX_EStemFormat(0xFF9C0000)},
  };
  for (const auto& c : cases)
  {
    std::vector<std::unique_ptr<iplug::IOConfig>> configs;
    int a, b, d, e;
    // Each string describes exactly one config, so configs[0] is the one under test; a, b, d and e
    // are outputs the test does not check.
    ASSERT_EQ(iplug::ParseChannelIOStr(c.io, configs, a, b, d, e), 1);
    EXPECT_EQ(iplug::GetBusStemFormat(*configs[0], c.direction, c.bus), c.format)
        << c.io << " bus " << c.bus;
  }
}

// Builds one component from a record through the SDK's descriptor wrapper.
struct BuiltComponent
{
  // The fake host lives only for the constructor, so its declarations, properties and component
  // count are copied out before it goes. DescribeComponent reaches the fake only through the SDK's
  // descriptor class.
  explicit BuiltComponent(const SetupInfo& s)
  {
    FakeEffectDescriptor host(log, "descriptor");
    AAX_VEffectDescriptor descriptor(&host);
    result = iplug::DescribeComponent(descriptor, s);
    // A describe that stops before AddComponent leaves declarations and properties empty.
    if (!host.components.empty())
    {
      declarations = host.components[0]->declarations;
      if (host.components[0]->processProperties)
        properties = host.components[0]->processProperties->properties;
    }
    added = host.components.size();
  }

  HostLog log;
  // Starts at -1 so that an unwritten result can't pass as AAX_SUCCESS.
  AAX_Result result = -1;
  std::vector<std::string> declarations;
  Properties properties;
  std::size_t added = 0;
};

// The three declarations every component gets, in this order, before any optional ones.
const std::vector<std::string> kAudio = {"AddAudioIn()", "AddAudioOut()", "AddAudioBufferLength()"};

// Appends a case's own declarations after the audio ones, the order in which the builder declares
// them.
std::vector<std::string> Audio(std::vector<std::string> more)
{
  std::vector<std::string> all = kAudio;
  all.insert(all.end(), more.begin(), more.end());
  return all;
}

// What each part of the record gives the host, beside the framework's own declarations.
TEST(DescribeComponent, EachFieldOfTheRecordReachesTheHost)
{
  static const AAX_CTypeID meters[] = {AAX_FourCC("mtr1"), AAX_FourCC("mtr2")};
  // The property pairs the default record yields, in the order the map receives them.
  const Properties plain = {{56, 0},  {51, 1},     {52, 1},     {60, 1},
                            {300, 1}, {11, kNone}, {12, kNone}, {13, kNone}};
  const struct
  {
    const char* what;
    std::function<void(SetupInfo&)> change;
    std::vector<std::string> declarations;
    Properties properties;
  } cases[] = {
      {"defaults", [](SetupInfo&) {}, kAudio, plain},
      {"transport, whatever the record names it",
       [](SetupInfo& s)
       {
         // The node is always logged as Transport, whatever mTransportNode holds, and the flag
         // adds property 306 after 300.
         s.mTransportWanted = true;
         s.mTransportNode = "Somewhere else";
       },
       Audio({"AddMIDINode(3,Transport,65535)"}),
       {{56, 0},
        {51, 1},
        {52, 1},
        {60, 1},
        {300, 1},
        {306, 1},
        {11, kNone},
        {12, kNone},
        {13, kNone}}},
      {"MIDI flags off: names and masks go nowhere",
       [](SetupInfo& s)
       {
         // Names, masks and the extra-node count are ignored unless the matching Wanted flag is
         // set.
         s.mInputMIDINode = s.mOutputMIDINode = "Velmo Midi";
         s.mInputMIDIMask = s.mOutputMIDIMask = 1;
         s.mNumAdditionalInputMIDINodes = 3;
       },
       kAudio, plain},
      {"MIDI nodes when wanted",
       [](SetupInfo& s)
       {
         s.mGlobalMIDIWanted = true;
         s.mInputMIDIWanted = true;
         s.mInputMIDINode = "In";
         s.mInputMIDIMask = 3;
         // Input gets 1 + mNumAdditionalInputMIDINodes nodes, so two extra give three identical
         // AddMIDINode(0,In,3) calls.
         s.mNumAdditionalInputMIDINodes = 2;
         s.mOutputMIDIWanted = true;
         s.mOutputMIDINode = "Out";
         s.mOutputMIDIMask = 5;
       },
       Audio({"AddMIDINode(2,GlobalMIDI,65535)", "AddMIDINode(0,In,3)", "AddMIDINode(0,In,3)",
              "AddMIDINode(0,In,3)", "AddMIDINode(1,Out,5)"}),
       plain},
      {"meters",
       [](SetupInfo& s)
       {
         s.mMeterCount = 2;
         s.mMeterIDList = meters;
       },
       Audio({"AddMeters(" + std::to_string(meters[0]) + "," + std::to_string(meters[1]) + ")"}),
       plain},
      {"aux outputs",
       [](SetupInfo& s)
       {
         s.mNumAuxOutputStems = 2;
         s.mAuxOutputNames[0] = "Aux A";
         s.mAuxOutputNames[1] = "Aux B";
         // Only stem 1's format changes, so stem 0 keeps the default and logs as 1, while stem 1
         // logs as 65538.
         s.mAuxOutputFormats[1] = AAX_eStemFormat_Stereo;
       },
       Audio({"AddAuxOutputStem(1,Aux A)", "AddAuxOutputStem(65538,Aux B)"}), plain},
      {"side chain",
       [](SetupInfo& s) { s.mSideChainWanted = true; },
       Audio({"AddSideChainIn()"}),
       {{56, 0},
        {51, 1},
        {52, 1},
        {60, 1},
        {300, 1},
        {116, 1},
        {11, kNone},
        {12, kNone},
        {13, kNone}}},
      {"host-defined flags, hybrid formats, latency, not bypassable",
       [](SetupInfo& s)
       {
         // The map gains 90 and 91 carrying the hybrid formats' values, 151 for the set flag and
         // 304 = 0 for the cleared one. Property 56 takes the latency of 64, and 60 becomes 0 once
         // the component is not bypassable.
         s.mProperty151Flag = true;
         s.mProperty304Flag = false;
         s.mHybridInputStemFormat = AAX_eStemFormat_Stereo;
         s.mHybridOutputStemFormat = AAX_eStemFormat_Mono;
         s.mInitialLatency = 64;
         s.mBypassable = false;
       },
       kAudio,
       {{56, 64},
        {51, 1},
        {52, 1},
        {90, 65538},
        {91, 1},
        {60, 0},
        {151, 1},
        {300, 1},
        {304, 0},
        {11, kNone},
        {12, kNone},
        {13, kNone}}},
      {"codes and an offline type code",
       [](SetupInfo& s)
       {
         s.mMainInputStemFormat = s.mMainOutputStemFormat = AAX_eStemFormat_Stereo;
         // The codes fill 11 to 13 in record order, and an offline code other than the default
         // adds 14. The stereo main formats replace the default value 1 in 51 and 52.
         s.mMakerCode = AAX_FourCC("Tarw");
         s.mProductCode = AAX_FourCC("VLM1");
         s.mNativeTypeCode = AAX_FourCC("IEF2");
         s.mOfflineTypeCode = AAX_FourCC("IEA2");
       },
       kAudio,
       {{56, 0},
        {51, 65538},
        {52, 65538},
        {60, 1},
        {300, 1},
        {11, 0x54617277},
        {12, 0x564C4D31},
        {13, static_cast<std::int32_t>(AAX_FourCC("IEF2"))},
        {14, static_cast<std::int32_t>(AAX_FourCC("IEA2"))}}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    SetupInfo s;
    // Each case starts from a default record and changes only its own fields.
    c.change(s);
    const BuiltComponent built(s);
    EXPECT_EQ(built.result, AAX_SUCCESS);
    EXPECT_EQ(built.declarations, c.declarations);
    EXPECT_EQ(built.properties, c.properties);
    EXPECT_EQ(built.added, 1u);
    // The process procedure comes with the complete map, and the component is added last.
    ASSERT_GE(built.log.calls.size(), 2u);
    // The map is complete when handed over: AddProcessProc comes second to last, after every
    // AddProperty.
    EXPECT_EQ(built.log.calls[built.log.calls.size() - 2], "component1.AddProcessProc(map1)");
    EXPECT_EQ(built.log.calls.back(), "descriptor.AddComponent(component1)");
  }
}

TEST(DescribeComponent, AFailedHostCallRaisesItsCode)
{
  HostLog log;
  // The log's last entry is the third AddProperty call, 52=1 with the default record, so the
  // scripted failure struck there.
  log.failures.push_back({"AddProperty", 3, -20010});
  FakeEffectDescriptor host(log, "descriptor");
  AAX_VEffectDescriptor descriptor(&host);
  try
  {
    // The failure surfaces as a thrown ResultError carrying the host's code, not as a returned
    // result.
    iplug::DescribeComponent(descriptor, SetupInfo{});
    FAIL() << "no error raised";
  }
  catch (const AAX::Exception::ResultError& error)
  {
    EXPECT_EQ(error.Result(), -20010);
  }
  EXPECT_EQ(log.calls.back(), "map1.AddProperty(52=1)");
  // Nothing after the failing call ran, so no component was added.
  EXPECT_TRUE(host.components.empty());
}
} // namespace
