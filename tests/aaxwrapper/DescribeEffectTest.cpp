// The effect's description as a host receives it through the registration, and what the host
// sees when one of its calls fails.
#include "tests/common/RecordingAaxHost.h"

#include "plugin/DescribeEffect.h"
#include "plugin/Velmo.h"

#include "AAX_Exception.h"
#include "AAX_Exports.h"
#include "AAX_IEffectGUI.h"
#include "AAX_VCollection.h"
#include "CACFUnknown.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using namespace aaxtest;
using Properties = std::vector<std::pair<std::int32_t, std::int32_t>>;

// kMono and kStereo are the stem formats expected for the first and second component;
// FillSetupInfo below expects the same two values for the "1-1" and "2-2" configurations.
constexpr std::int32_t kMono = 0x00000001;
constexpr std::int32_t kStereo = 0x00010002;
// Expected both as the maker and product codes in SetupInfo and as the values of properties 11 and
// 12 in every component's process property map.
constexpr std::int32_t kTarw = 0x54617277;
constexpr std::int32_t kVLM1 = 0x564C4D31;

// The whole ordered list of ten (property id, value) pairs a component's map must hold; the
// vectors are compared as a whole, so order and count matter. The stem is used for both ids 51 and
// 52, and only the stem and the two type codes differ between the mono and stereo components.
Properties ExpectedProperties(std::int32_t stem, std::int32_t native, std::int32_t offline)
{
  return {{56, 0},  {51, stem},  {52, stem},  {60, 1},      {300, 1},
          {306, 1}, {11, kTarw}, {12, kVLM1}, {13, native}, {14, offline}};
}

// The description calls outside the components, without the requests for new host objects.
std::vector<std::string> EffectCalls(const HostLog& log)
{
  std::vector<std::string> out;
  // rfind(prefix, 0) is a prefix test: calls logged by components and maps, and the requests that
  // create them, are dropped, leaving only what the collection and the effect descriptor receive.
  for (const std::string& c : log.calls)
    if (c.rfind("component", 0) != 0 && c.rfind("map", 0) != 0 &&
        c.find("NewComponentDescriptor") == std::string::npos &&
        c.find("NewPropertyMap") == std::string::npos)
      out.push_back(c);
  return out;
}

TEST(DescribeEffect, ANormalRegistrationDescribesTheWholeEffect)
{
  ScopedHostServices host;
  HostLog log;
  FakeCollection collection(log);

  // The exported registration entry drives the whole description against the fake collection,
  // which logs every call in order.
  ASSERT_EQ(AAXRegisterPlugin(&collection), AAX_SUCCESS);

  // The exact order is part of the check: name and package name, then category, both components
  // before the two procedure pointers, AddEffect only once the descriptor is filled, and the
  // manufacturer and package version set on the collection last.
  EXPECT_EQ(EffectCalls(log), (std::vector<std::string>{
                                  "collection.NewDescriptor()",
                                  "descriptor1.AddName(Velmo)",
                                  "collection.AddPackageName(Velmo)",
                                  "descriptor1.AddCategory(1)",
                                  "descriptor1.AddComponent(component1)",
                                  "descriptor1.AddComponent(component2)",
                                  "descriptor1.AddProcPtr(0)",
                                  "descriptor1.AddProcPtr(1)",
                                  "collection.AddEffect(com.Tarnwell.aax.Velmo,descriptor1)",
                                  "collection.SetManufacturerName(Tarnwell)",
                                  "collection.SetPackageVersion(327680)",
                              }));

  // The fake collection keeps every descriptor it handed out, so exactly one means the description
  // asked for a single descriptor.
  ASSERT_EQ(collection.descriptors.size(), 1u);
  const FakeEffectDescriptor& descriptor = *collection.descriptors[0];
  const struct
  {
    Properties properties;
  } expected[] = {{ExpectedProperties(kMono, 0x49454631, 0x49454131)},
                  {ExpectedProperties(kStereo, 0x49454632, 0x49454132)}};
  // Components are checked in the order they were added: index 0 is mono, index 1 stereo, matching
  // the expected table.
  ASSERT_EQ(descriptor.components.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i)
  {
    // The trace uses the 1-based number so a failure reads like the log names component1 and
    // component2.
    SCOPED_TRACE("component " + std::to_string(i + 1));
    const FakeComponentDescriptor& component = *descriptor.components[i];
    // Audio in and out, the block length, and the transport node; no MIDI, meters, aux
    // outputs or side chain.
    EXPECT_EQ(component.declarations,
              (std::vector<std::string>{"AddAudioIn()", "AddAudioOut()", "AddAudioBufferLength()",
                                        "AddMIDINode(3,Transport,65535)"}));
    // Asserted rather than expected, because the next line dereferences the map.
    ASSERT_NE(component.processProperties, nullptr);
    EXPECT_EQ(component.processProperties->properties, expected[i].properties);
  }

  ASSERT_EQ(descriptor.procs.size(), 2u);
  // The procedure order matters to the later tests, which call procs[0] as the parameters creator
  // and procs[1] as the editor creator.
  EXPECT_EQ(descriptor.procs[0].first, AAX_eProcPtrID_Create_EffectParameters);
  EXPECT_EQ(descriptor.procs[1].first, AAX_eProcPtrID_Create_EffectGUI);
  EXPECT_NE(descriptor.procs[0].second, nullptr);
  EXPECT_NE(descriptor.procs[1].second, nullptr);

  // A successful registration leaves no report and no exception trace with the host services.
  EXPECT_TRUE(host.services.reports.empty());
  EXPECT_TRUE(host.services.traces.empty());
}

TEST(DescribeEffect, TheProcessingProcedureHandsOverAVelmoThroughItsHostFacingPart)
{
  HostLog log;
  FakeCollection collection(log);
  ASSERT_EQ(AAXRegisterPlugin(&collection), AAX_SUCCESS);
  // procs[0] is the EffectParameters creator, as the previous test established.
  const AAX_CreateObjectProc create = collection.descriptors[0]->procs[0].second;

  // The live-object count taken before the call shows that the procedure creates exactly one
  // object.
  const std::int32_t before = CACFUnknown::LiveObjectCount();
  IACFUnknown* object = create();
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(CACFUnknown::LiveObjectCount(), before + 1);

  void* parameters = nullptr;
  ASSERT_EQ(object->QueryInterface(AAX_IID_EffectParameters, &parameters), AAX_SUCCESS);
  auto* effect = static_cast<AAX_IEffectParameters*>(parameters);
  // The queried interface and the returned object have the same address, so the query found the
  // object itself and not a separate helper.
  EXPECT_EQ(static_cast<IACFUnknown*>(effect), object);
  auto* velmo = dynamic_cast<Velmo*>(effect);
  ASSERT_NE(velmo, nullptr);
  // Going up through iplug::AAX_CIPlugParameters reaches the same AAX_IEffectParameters subobject,
  // so the host talks to Velmo through that framework base.
  EXPECT_EQ(static_cast<AAX_IEffectParameters*>(static_cast<iplug::AAX_CIPlugParameters*>(velmo)),
            effect);

  // One reference from the procedure, one from the query: the second release deletes.
  EXPECT_EQ(effect->Release(), 1u);
  // The count returning to its value from before shows that this release deleted the object.
  EXPECT_EQ(object->Release(), 0u);
  EXPECT_EQ(CACFUnknown::LiveObjectCount(), before);
}

TEST(DescribeEffect, TheEditorProcedureMakesTheFrameworksEditorObject)
{
  HostLog log;
  FakeCollection collection(log);
  ASSERT_EQ(AAXRegisterPlugin(&collection), AAX_SUCCESS);
  // Called without a null check, because the editor procedure is always registered; only its
  // result depends on the build.
  IACFUnknown* object = collection.descriptors[0]->procs[1].second();
#ifdef VELMO_WITH_EDITOR
  ASSERT_NE(object, nullptr);
  void* gui = nullptr;
  ASSERT_EQ(object->QueryInterface(AAX_IID_EffectGUI, &gui), AAX_SUCCESS);
  EXPECT_EQ(static_cast<IACFUnknown*>(static_cast<AAX_IEffectGUI*>(gui)), object);
  // The reference from QueryInterface is released first, so the object's own release afterwards
  // drops the count to zero.
  static_cast<AAX_IEffectGUI*>(gui)->Release();
  EXPECT_EQ(object->Release(), 0u);
#else
  // Without the graphics layer there is no editor to make.
  EXPECT_EQ(object, nullptr);
#endif
}

TEST(DescribeEffect, NoDescriptorEndsTheDescriptionAtOnce)
{
  ScopedHostServices host;
  HostLog log;
  // A failure names a method, which occurrence of it fails, and the code the fake returns; here
  // the very first NewDescriptor fails.
  log.failures.push_back({"NewDescriptor", 1, AAX_ERROR_NULL_OBJECT});
  FakeCollection collection(log);
  // DescribeEffect is called directly through a wrapper around the fake, so its return code is
  // seen without the registration in between.
  AAX_VCollection wrapper(&collection);

  EXPECT_EQ(DescribeEffect(&wrapper), -20004);
  // Nothing follows the failed request: with no descriptor there is nothing to describe.
  EXPECT_EQ(log.calls, std::vector<std::string>{"collection.NewDescriptor()"});
  EXPECT_TRUE(host.services.reports.empty());
}

// A descriptor operation or the effect itself fails: the description goes on, reports, and
// returns the OR of the codes; the effect is added only when nothing failed before it.
TEST(DescribeEffect, FailedDescriptorOperationsAreCombinedAndReported)
{
  // Each case gives the injected failures, the combined result, the report locations the host must
  // receive in order, and whether AddEffect is reached.
  const struct
  {
    const char* what;
    std::vector<HostLog::Failure> failures;
    AAX_Result result;
    std::vector<std::int32_t> reportLines;
    bool effectAdded;
  } cases[] = {
      {"name", {{"AddName", 1, -20001}}, -20001, {236, 236, 251}, false},
      {"category", {{"AddCategory", 1, -20009}}, -20009, {236, 236, 251}, false},
      {"processing procedure", {{"AddProcPtr", 1, -20010}}, -20010, {251}, false},
      {"editor procedure", {{"AddProcPtr", 2, -20006}}, -20006, {251}, false},
      {"name and editor procedure",
       {{"AddName", 1, -20001}, {"AddProcPtr", 2, -20008}},
       -20001 | -20008,
       {236, 236, 251},
       false},
      {"effect", {{"AddEffect", 1, -20042}}, -20042, {251}, true},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    ScopedHostServices host;
    HostLog log;
    log.failures = c.failures;
    FakeCollection collection(log);

    EXPECT_EQ(AAXRegisterPlugin(&collection), c.result);

    // The description carries on after a failure: both components and both procedures are still
    // added.
    EXPECT_EQ(log.CallsOf("descriptor1.AddComponent").size(), 2u);
    EXPECT_EQ(log.CallsOf("descriptor1.AddProcPtr").size(), 2u);
    EXPECT_EQ(log.CallsOf("collection.AddEffect").size(), c.effectAdded ? 1u : 0u);
    // The collection-level settings are made whatever failed on the descriptor.
    EXPECT_EQ(log.CallsOf("collection.SetManufacturerName"),
              std::vector<std::string>{"collection.SetManufacturerName(Tarnwell)"});
    EXPECT_EQ(log.CallsOf("collection.SetPackageVersion"),
              std::vector<std::string>{"collection.SetPackageVersion(327680)"});
    EXPECT_EQ(host.services.ReportLines(), c.reportLines);
    for (const FakeHostServices::Report& r : host.services.reports)
    {
      // Every report names the same file, condition text and flags, whichever call failed.
      EXPECT_EQ(r.file, "IPlug\\AAX\\IPlugAAX_Describe");
      EXPECT_EQ(r.condition, "err == AAX_SUCCESS");
      EXPECT_EQ(r.flags, 1);
    }
    // The registration fails with the same code and says so.
    ASSERT_EQ(host.services.traces.size(), 1u);
    EXPECT_EQ(host.services.traces[0].second, std::string("AAXRegisterPlugin exception caught: ") +
                                                  AAX::Exception::ResultError(c.result).what());
  }
}

// A failed host call while the second component is built ends the description there.
TEST(DescribeEffect, AHostFailureInTheSecondComponentEndsTheDescription)
{
  // Each failure is injected on its own. Occurrence 2 hits the second component's call, since the
  // first belongs to the first component. Maps hold ten properties each, so AddProperty number 14
  // is the fourth property of the second map.
  const HostLog::Failure failures[] = {
      {"NewComponentDescriptor", 2, AAX_ERROR_NULL_OBJECT},
      {"AddAudioIn", 2, -20009},
      {"NewPropertyMap", 2, AAX_ERROR_NULL_OBJECT},
      {"AddProperty", 14, -20001}, // the second map's fourth property
      {"AddMIDINode", 2, -20010},
      {"AddProcessProc", 2, -20007},
      {"AddComponent", 2, -20006},
  };
  for (const HostLog::Failure& failure : failures)
  {
    SCOPED_TRACE(failure.method);
    ScopedHostServices host;
    HostLog log;
    log.failures.push_back(failure);
    FakeCollection collection(log);

    // The registration returns the injected code unchanged, with no OR, because nothing after it
    // runs.
    EXPECT_EQ(AAXRegisterPlugin(&collection), failure.code);

    // The first component is complete; the failing call is the last the host sees.
    const FakeEffectDescriptor& descriptor = *collection.descriptors[0];
    ASSERT_GE(descriptor.components.size(), 1u);
    EXPECT_EQ(descriptor.components[0]->Name(), "component1");
    // A failing AddComponent is still recorded by the fake, so it alone leaves two components.
    EXPECT_EQ(descriptor.components.size(), failure.method == "AddComponent" ? 2u : 1u);
    // The last logged call is the failing one, which shows that the description stopped right
    // there.
    EXPECT_NE(log.calls.back().find("." + failure.method + "("), std::string::npos)
        << log.calls.back();
    // The method's call count equals the failing occurrence, so it was not called again
    // afterwards.
    EXPECT_EQ(log.counts[failure.method], failure.occurrence);
    // Unlike failed descriptor operations, these failures produce no report, only the trace.
    EXPECT_TRUE(host.services.reports.empty());
    ASSERT_EQ(host.services.traces.size(), 1u);
    EXPECT_EQ(host.services.traces[0].second, std::string("AAXRegisterPlugin exception caught: ") +
                                                  AAX::Exception::ResultError(failure.code).what());
  }
}

TEST(FillSetupInfo, WritesTheProductFieldsOfEachConfiguration)
{
  std::vector<std::unique_ptr<iplug::IOConfig>> configs;
  int inChans, outChans, inBuses, outBuses;
  // "1-1 2-2" parses into two configurations, one in and one out channel (mono) and two in and two
  // out (stereo).
  ASSERT_EQ(iplug::ParseChannelIOStr("1-1 2-2", configs, inChans, outChans, inBuses, outBuses), 2);

  const struct
  {
    AAX_EStemFormat stem;
    AAX_CTypeID native, offline;
  } expected[] = {{AAX_EStemFormat(kMono), 0x49454631, 0x49454131},
                  {AAX_EStemFormat(kStereo), 0x49454632, 0x49454132}};
  for (std::size_t i = 0; i < 2; ++i)
  {
    SCOPED_TRACE(i);
    iplug::SetupInfo s;
    FillSetupInfo(*configs[i], expected[i].native, expected[i].offline, s);
    EXPECT_EQ(s.mMainInputStemFormat, expected[i].stem);
    EXPECT_EQ(s.mMainOutputStemFormat, expected[i].stem);
    EXPECT_EQ(s.mNumAuxOutputStems, 0);
    EXPECT_EQ(static_cast<std::int32_t>(s.mMakerCode), kTarw);
    EXPECT_EQ(static_cast<std::int32_t>(s.mProductCode), kVLM1);
    EXPECT_EQ(s.mNativeTypeCode, expected[i].native);
    EXPECT_EQ(s.mOfflineTypeCode, expected[i].offline);
    EXPECT_TRUE(s.mBypassable);
    EXPECT_FALSE(s.mInputMIDIWanted);
    EXPECT_STREQ(s.mInputMIDINode, "Velmo Midi");
    EXPECT_EQ(s.mInputMIDIMask, 1u);
    EXPECT_FALSE(s.mOutputMIDIWanted);
    EXPECT_STREQ(s.mOutputMIDINode, "Velmo Midi");
    EXPECT_EQ(s.mOutputMIDIMask, 1u);
    EXPECT_TRUE(s.mTransportWanted);
    EXPECT_EQ(s.mInitialLatency, 0);
    // Fields the product leaves to the framework.
    EXPECT_FALSE(s.mGlobalMIDIWanted);
    EXPECT_STREQ(s.mTransportNode, "Transport");
    EXPECT_FALSE(s.mSideChainWanted);
    EXPECT_EQ(static_cast<std::uint32_t>(s.mHybridInputStemFormat), 0xFF9C0000u);
    EXPECT_EQ(static_cast<std::uint32_t>(s.mHybridOutputStemFormat), 0xFF9C0000u);
    EXPECT_TRUE(s.mProperty304Flag);
  }
}
} // namespace
