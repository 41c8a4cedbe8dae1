/*
 * Tests the AAX_VCollection description wrappers against FakeCollection, a recording host that
 * appends each call it receives to a HostLog and answers a named method with the result queued in
 * log.failures. One test drives a whole effect description and compares the exact call sequence.
 * The others check that the host's result codes reach the caller unchanged, that a host refusing
 * to create an object yields null, and that objects the wrappers did not make are refused before
 * any host call. In the log, host objects are numbered per kind in creation order, as descriptor1,
 * component2 and map2 show.
 */
#include "tests/common/RecordingAaxHost.h"

#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IPropertyMap.h"
#include "AAX_VCollection.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using aaxtest::FakeCollection;
using aaxtest::HostLog;

// A creation procedure that makes nothing; only its address matters, because the registered
// pointers are compared against it.
IACFUnknown* CreateNothing()
{
  return nullptr;
}

// The wrappers live in the inner scope, so the log is compared after they are gone; the expected
// list holding no further entries shows that tearing them down makes no host calls.
TEST(DescriptionWrappers, ForwardEveryCallInOrderToTheHostObjectsTheyWrap)
{
  HostLog log;
  FakeCollection host(log);
  {
    AAX_VCollection collection(&host);
    AAX_IEffectDescriptor* descriptor = collection.NewDescriptor();
    ASSERT_NE(descriptor, nullptr);
    descriptor->AddName("Velmo");
    collection.AddPackageName("Velmo");
    descriptor->AddCategory(AAX_ePlugInCategory_EQ);

    AAX_IComponentDescriptor* component = descriptor->NewComponentDescriptor();
    ASSERT_NE(component, nullptr);
    component->AddAudioIn();
    component->AddAudioOut();
    component->AddAudioBufferLength();
    component->AddMIDINode(AAX_eMIDINodeType_Transport, "Transport", 0xFFFF);
    const AAX_CTypeID meters[] = {7, 9};
    component->AddMeters(meters, 2);
    component->AddAuxOutputStem(AAX_eStemFormat_Stereo, "Aux");
    component->AddSideChainIn();
    AAX_IPropertyMap* properties = descriptor->NewPropertyMap();
    ASSERT_NE(properties, nullptr);
    properties->AddProperty(AAX_eProperty_LatencyContribution, 0);
    properties->AddProperty(AAX_eProperty_InputStemFormat, AAX_eStemFormat_None);
    component->AddProcessProc(properties);
    descriptor->AddComponent(component);

    // A second component, to show that each wrapper reaches its own host object.
    AAX_IComponentDescriptor* second = descriptor->NewComponentDescriptor();
    AAX_IPropertyMap* secondProperties = descriptor->NewPropertyMap();
    second->AddProcessProc(secondProperties);
    descriptor->AddComponent(second);

    descriptor->AddProcPtr(&CreateNothing, AAX_eProcPtrID_Create_EffectParameters);
    descriptor->AddProcPtr(&CreateNothing, AAX_eProcPtrID_Create_EffectGUI);
    collection.AddEffect("com.Tarnwell.aax.Velmo", descriptor);
    collection.SetManufacturerName("Tarnwell");
    collection.SetPackageVersion(0x00050000);

    // The map answers from what it was given: index 1 is the second AddProperty call, and its
    // value reads back as the logged one.
    std::int32_t count = 0;
    ASSERT_EQ(properties->GetNumberOfProperties(&count), AAX_SUCCESS);
    ASSERT_EQ(count, 2);
    AAX_EProperty property{};
    AAX_CPropertyValue value = 0;
    ASSERT_EQ(properties->GetPropertyAtIndex(1, &property, &value), AAX_SUCCESS);
    EXPECT_EQ(property, AAX_eProperty_InputStemFormat);
    EXPECT_EQ(value, -6553600);
  }

  // Enumerations appear as integers and the version in decimal, so 0x00050000 is logged as 327680.
  // AddProcPtr entries show only the proc ID, which is why the pointers are checked against
  // host.descriptors afterwards.
  const std::vector<std::string> expected = {
      "collection.NewDescriptor()",
      "descriptor1.AddName(Velmo)",
      "collection.AddPackageName(Velmo)",
      "descriptor1.AddCategory(1)",
      "descriptor1.NewComponentDescriptor()",
      "component1.AddAudioIn()",
      "component1.AddAudioOut()",
      "component1.AddAudioBufferLength()",
      "component1.AddMIDINode(3,Transport,65535)",
      "component1.AddMeters(7,9)",
      "component1.AddAuxOutputStem(65538,Aux)",
      "component1.AddSideChainIn()",
      "descriptor1.NewPropertyMap()",
      "map1.AddProperty(56=0)",
      "map1.AddProperty(51=-6553600)",
      "component1.AddProcessProc(map1)",
      "descriptor1.AddComponent(component1)",
      "descriptor1.NewComponentDescriptor()",
      "descriptor1.NewPropertyMap()",
      "component2.AddProcessProc(map2)",
      "descriptor1.AddComponent(component2)",
      "descriptor1.AddProcPtr(0)",
      "descriptor1.AddProcPtr(1)",
      "collection.AddEffect(com.Tarnwell.aax.Velmo,descriptor1)",
      "collection.SetManufacturerName(Tarnwell)",
      "collection.SetPackageVersion(327680)",
  };
  EXPECT_EQ(log.calls, expected);
  // Exactly one host descriptor exists although two components were added, and its procs list
  // keeps the registration order with the very function pointers passed.
  ASSERT_EQ(host.descriptors.size(), 1u);
  EXPECT_EQ(host.descriptors[0]->procs,
            (std::vector<std::pair<AAX_EProcPtrID, AAX_CreateObjectProc>>{
                {AAX_eProcPtrID_Create_EffectParameters, &CreateNothing},
                {AAX_eProcPtrID_Create_EffectGUI, &CreateNothing}}));
}

// Each case queues a failure for its own method just before calling it, with a fresh code each
// time, so a wrapper that returns a fixed value or the previous call's result fails. The streamed
// method name labels any mismatch.
TEST(DescriptionWrappers, ReturnTheHostsResultOfEveryOperation)
{
  HostLog log;
  FakeCollection host(log);
  AAX_VCollection collection(&host);
  AAX_IEffectDescriptor* descriptor = collection.NewDescriptor();
  AAX_IComponentDescriptor* component = descriptor->NewComponentDescriptor();
  AAX_IPropertyMap* properties = descriptor->NewPropertyMap();
  const AAX_CTypeID meter = 1;

  struct Case
  {
    const char* method;
    std::function<AAX_Result()> call;
  };
  const Case cases[] = {
      {"AddEffect", [&] { return collection.AddEffect("id", descriptor); }},
      {"SetManufacturerName", [&] { return collection.SetManufacturerName("m"); }},
      {"AddPackageName", [&] { return collection.AddPackageName("p"); }},
      {"SetPackageVersion", [&] { return collection.SetPackageVersion(1); }},
      {"AddName", [&] { return descriptor->AddName("n"); }},
      {"AddCategory", [&] { return descriptor->AddCategory(1); }},
      {"AddProcPtr",
       [&] { return descriptor->AddProcPtr(&CreateNothing, AAX_eProcPtrID_Create_EffectGUI); }},
      {"AddComponent", [&] { return descriptor->AddComponent(component); }},
      {"AddAudioIn", [&] { return component->AddAudioIn(); }},
      {"AddAudioOut", [&] { return component->AddAudioOut(); }},
      {"AddAudioBufferLength", [&] { return component->AddAudioBufferLength(); }},
      {"AddMIDINode", [&] { return component->AddMIDINode(AAX_eMIDINodeType_LocalInput, "m", 1); }},
      {"AddMeters", [&] { return component->AddMeters(&meter, 1); }},
      {"AddAuxOutputStem", [&] { return component->AddAuxOutputStem(AAX_eStemFormat_Mono, "a"); }},
      {"AddSideChainIn", [&] { return component->AddSideChainIn(); }},
      {"AddProcessProc", [&] { return component->AddProcessProc(properties); }},
      {"AddProperty", [&] { return properties->AddProperty(AAX_eProperty_CanBypass, 1); }},
  };
  AAX_Result code = -30001;
  for (const Case& c : cases)
  {
    // Pre-decrementing gives -30002 to the first case, -30003 to the second, and so on, so no two
    // cases share a code.
    log.failures.push_back({c.method, 0, --code});
    EXPECT_EQ(c.call(), code) << c.method;
  }
}

// The first NewDescriptor succeeds because the failures are queued only after it. After that, the
// collection's descriptor and the descriptor's component and property map all come back null when
// the host fails their creation.
TEST(DescriptionWrappers, GiveNothingWhenTheHostGivesNothing)
{
  HostLog log;
  FakeCollection host(log);
  AAX_VCollection collection(&host);
  AAX_IEffectDescriptor* descriptor = collection.NewDescriptor();
  ASSERT_NE(descriptor, nullptr);

  for (const char* method : {"NewDescriptor", "NewComponentDescriptor", "NewPropertyMap"})
    log.failures.push_back({method, 0, AAX_ERROR_NULL_OBJECT});
  EXPECT_EQ(collection.NewDescriptor(), nullptr);
  EXPECT_EQ(descriptor->NewComponentDescriptor(), nullptr);
  EXPECT_EQ(descriptor->NewPropertyMap(), nullptr);
}

// Objects that did not come from the wrappers have no host object behind them.
class ForeignEffectDescriptor final : public AAX_IEffectDescriptor
{
public:
  // Every method answers null or success without a host behind it, so any refusal in the next test
  // comes from the wrapper's own check.
  AAX_IComponentDescriptor* NewComponentDescriptor() override { return nullptr; }
  AAX_IPropertyMap* NewPropertyMap() override { return nullptr; }
  AAX_Result AddName(const char*) override { return AAX_SUCCESS; }
  AAX_Result AddCategory(std::uint32_t) override { return AAX_SUCCESS; }
  AAX_Result AddProcPtr(AAX_CreateObjectProc, AAX_EProcPtrID) override { return AAX_SUCCESS; }
  AAX_Result AddComponent(AAX_IComponentDescriptor*) override { return AAX_SUCCESS; }
};

// A foreign descriptor and a null pointer are refused alike with AAX_ERROR_NULL_OBJECT. Counting
// from after the setup calls, the unchanged log size proves that no refusal reached the host.
TEST(DescriptionWrappers, RefuseObjectsTheyDidNotMakeWithoutCallingTheHost)
{
  HostLog log;
  FakeCollection host(log);
  AAX_VCollection collection(&host);
  AAX_IEffectDescriptor* descriptor = collection.NewDescriptor();
  AAX_IComponentDescriptor* component = descriptor->NewComponentDescriptor();
  ForeignEffectDescriptor foreign;
  const std::size_t callsBefore = log.calls.size();

  EXPECT_EQ(collection.AddEffect("id", &foreign), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(collection.AddEffect("id", nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(descriptor->AddComponent(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(component->AddProcessProc(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(log.calls.size(), callsBefore);
}
} // namespace
