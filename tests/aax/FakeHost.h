/*
 * Fakes the host objects that a describe function talks to. A collection makes effect descriptors,
 * and these make component descriptors and property maps. All of them write into one HostLog held
 * by reference, so a test reads the whole call order from one list. Objects returned by New* calls
 * stay owned by their maker through unique_ptr and are named by a running count (descriptor1,
 * component1, map1), and later calls such as AddComponent or AddProcessProc use that name in the
 * log. FakeHostServices stands apart and keeps assertion reports and traces for the start-up
 * tests.
 */
#pragma once

// A small host for the description and host-services tests: every call on a host object is
// written to one shared log as "<object>.<Method>(<arguments>)", and answers the result
// scripted for its method name (AAX_SUCCESS when none is).

#include "AAX_IACFCollection.h"
#include "AAX_IACFComponentDescriptor.h"
#include "AAX_IACFEffectDescriptor.h"
#include "AAX_IACFHostServices.h"
#include "AAX_IACFPropertyMap.h"
#include "IACFUnknown.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace aaxtest
{
// Each fake keeps a reference to it, so it must outlive every object made from it.
struct HostLog
{
  std::vector<std::string> calls;
  // Keyed by method name only, so one scripted entry affects that method's calls on every object.
  std::map<std::string, AAX_Result> results;
  bool giveNoObjects = false; // the New* calls answer nullptr

  AAX_Result Record(const std::string& object, const std::string& method, const std::string& args)
  {
    calls.push_back(object + "." + method + "(" + args + ")");
    const auto found = results.find(method);
    // The call is logged before its result is looked up, so a failing call still shows in calls.
    return found == results.end() ? AAX_SUCCESS : found->second;
  }
};

inline std::string Text(const char* text)
{
  // Shows null C strings as <null> in the log instead of building a std::string from null.
  return text ? text : "<null>";
}

class FakePropertyMap final : public AAX_IACFPropertyMap
{
public:
  FakePropertyMap(HostLog& log, std::string name) : mLog(log), mName(std::move(name)) {}
  const std::string& Name() const { return mName; }

  // The property is stored before the scripted result is known, so the count and index readers see
  // every add, failed or not.
  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override
  {
    mProperties.emplace_back(property, value);
    return mLog.Record(mName, "AddProperty",
                       std::to_string(property) + "=" + std::to_string(value));
  }
  AAX_Result GetNumberOfProperties(std::int32_t* count) const override
  {
    *count = static_cast<std::int32_t>(mProperties.size());
    return AAX_SUCCESS;
  }
  AAX_Result GetPropertyAtIndex(std::int32_t index, AAX_EProperty* property,
                                AAX_CPropertyValue* value) const override
  {
    // Out-of-range indexes, negative ones included, leave property and value untouched.
    if (index < 0 || index >= static_cast<std::int32_t>(mProperties.size()))
      return AAX_ERROR_INVALID_PARAMETER_INDEX;
    *property = mProperties[static_cast<std::size_t>(index)].first;
    *value = mProperties[static_cast<std::size_t>(index)].second;
    return AAX_SUCCESS;
  }

private:
  HostLog& mLog;
  std::string mName;
  std::vector<std::pair<AAX_EProperty, AAX_CPropertyValue>> mProperties;
};

class FakeComponentDescriptor final : public AAX_IACFComponentDescriptor
{
public:
  FakeComponentDescriptor(HostLog& log, std::string name) : mLog(log), mName(std::move(name)) {}
  const std::string& Name() const { return mName; }

  AAX_Result AddAudioIn() override { return mLog.Record(mName, "AddAudioIn", ""); }
  AAX_Result AddAudioOut() override { return mLog.Record(mName, "AddAudioOut", ""); }
  AAX_Result AddAudioBufferLength() override
  {
    return mLog.Record(mName, "AddAudioBufferLength", "");
  }
  AAX_Result AddMIDINode(AAX_EMIDINodeType kind, const char* name,
                         std::uint32_t channelMask) override
  {
    return mLog.Record(mName, "AddMIDINode",
                       std::to_string(kind) + "," + Text(name) + "," + std::to_string(channelMask));
  }
  AAX_Result AddMeters(const AAX_CTypeID* meterIDs, std::uint32_t count) override
  {
    std::string ids;
    // Builds a list such as "5,9" from count ids; a count of 0 logs empty arguments.
    for (std::uint32_t i = 0; i < count; ++i)
      ids += (i ? "," : "") + std::to_string(meterIDs[i]);
    return mLog.Record(mName, "AddMeters", ids);
  }
  AAX_Result AddAuxOutputStem(AAX_EStemFormat format, const char* name) override
  {
    return mLog.Record(mName, "AddAuxOutputStem", std::to_string(format) + "," + Text(name));
  }
  AAX_Result AddSideChainIn() override { return mLog.Record(mName, "AddSideChainIn", ""); }
  AAX_Result AddProcessProc(AAX_IACFPropertyMap* properties) override
  {
    // dynamic_cast tells this fake's own maps from others; an object made elsewhere is logged as
    // <foreign>.
    auto* map = dynamic_cast<FakePropertyMap*>(properties);
    return mLog.Record(mName, "AddProcessProc", map ? map->Name() : "<foreign>");
  }

private:
  HostLog& mLog;
  std::string mName;
};

class FakeEffectDescriptor final : public AAX_IACFEffectDescriptor
{
public:
  FakeEffectDescriptor(HostLog& log, std::string name) : mLog(log), mName(std::move(name)) {}
  const std::string& Name() const { return mName; }

  AAX_IACFComponentDescriptor* NewComponentDescriptor() override
  {
    mLog.Record(mName, "NewComponentDescriptor", "");
    // The call is logged even when giveNoObjects makes it return nullptr.
    if (mLog.giveNoObjects) return nullptr;
    // Names count from 1 per descriptor: the first component is component1, the second component2.
    const std::string name = "component" + std::to_string(mComponents.size() + 1);
    // emplace_back returns the new element, so the raw pointer handed out stays owned by
    // mComponents and lives as long as this descriptor.
    return mComponents.emplace_back(std::make_unique<FakeComponentDescriptor>(mLog, name)).get();
  }
  AAX_IACFPropertyMap* NewPropertyMap() override
  {
    mLog.Record(mName, "NewPropertyMap", "");
    if (mLog.giveNoObjects) return nullptr;
    const std::string name = "map" + std::to_string(mMaps.size() + 1);
    return mMaps.emplace_back(std::make_unique<FakePropertyMap>(mLog, name)).get();
  }
  AAX_Result AddName(const char* name) override
  {
    return mLog.Record(mName, "AddName", Text(name));
  }
  AAX_Result AddCategory(std::uint32_t category) override
  {
    return mLog.Record(mName, "AddCategory", std::to_string(category));
  }
  AAX_Result AddProcPtr(AAX_CreateObjectProc proc, AAX_EProcPtrID kind) override
  {
    // Kept so a test can call the creation procs the plug-in registered; only the kind goes into
    // the log.
    procs.push_back(proc);
    return mLog.Record(mName, "AddProcPtr", std::to_string(kind));
  }
  AAX_Result AddComponent(AAX_IACFComponentDescriptor* component) override
  {
    auto* fake = dynamic_cast<FakeComponentDescriptor*>(component);
    return mLog.Record(mName, "AddComponent", fake ? fake->Name() : "<foreign>");
  }

  std::vector<AAX_CreateObjectProc> procs;

private:
  HostLog& mLog;
  std::string mName;
  std::vector<std::unique_ptr<FakeComponentDescriptor>> mComponents;
  std::vector<std::unique_ptr<FakePropertyMap>> mMaps;
};

class FakeCollection final : public AAX_IACFCollection
{
public:
  explicit FakeCollection(HostLog& log) : mLog(log) {}

  AAX_IACFEffectDescriptor* NewDescriptor() override
  {
    mLog.Record("collection", "NewDescriptor", "");
    if (mLog.giveNoObjects) return nullptr;
    const std::string name = "descriptor" + std::to_string(descriptors.size() + 1);
    return descriptors.emplace_back(std::make_unique<FakeEffectDescriptor>(mLog, name)).get();
  }
  AAX_Result AddEffect(const char* effectID, AAX_IACFEffectDescriptor* descriptor) override
  {
    auto* fake = dynamic_cast<FakeEffectDescriptor*>(descriptor);
    return mLog.Record("collection", "AddEffect",
                       Text(effectID) + "," + (fake ? fake->Name() : "<foreign>"));
  }
  AAX_Result SetManufacturerName(const char* name) override
  {
    return mLog.Record("collection", "SetManufacturerName", Text(name));
  }
  AAX_Result AddPackageName(const char* name) override
  {
    return mLog.Record("collection", "AddPackageName", Text(name));
  }
  AAX_Result SetPackageVersion(std::uint32_t version) override
  {
    return mLog.Record("collection", "SetPackageVersion", std::to_string(version));
  }

  // Public so tests can inspect what a describe function built; the descriptors live as long as
  // the collection.
  std::vector<std::unique_ptr<FakeEffectDescriptor>> descriptors;

private:
  HostLog& mLog;
};

// The host object given to ACFStartup: offers its services only when asked to.
class FakeHostServices final : public IACFUnknown, public AAX_IACFHostServices
{
public:
  struct Report
  {
    std::string file;
    std::int32_t line;
    std::string condition;
    std::int32_t flags;
  };

  explicit FakeHostServices(bool offerServices = true) : mOfferServices(offerServices) {}

  // Clears *object first so a refused query leaves no stale pointer. Only the host-services
  // interface is handed out, and only when offerServices was true.
  AAX_Result QueryInterface(AAX_CTypeID interfaceID, void** object) override
  {
    *object = nullptr;
    if (interfaceID != AAX_IID_HostServices || !mOfferServices) return AAX_ERROR_UNIMPLEMENTED;
    *object = static_cast<AAX_IACFHostServices*>(this);
    return AAX_SUCCESS;
  }
  // The host object lives on the test's stack.
  std::uint32_t AddRef() override { return 1; }
  std::uint32_t Release() override { return 1; }

  AAX_Result HandleAssertFailure(const char* file, std::int32_t line, const char* condition,
                                 std::int32_t flags) override
  {
    // Copies the strings at once, since the caller's buffers need not outlive the call.
    reports.push_back({Text(file), line, Text(condition), flags});
    return AAX_SUCCESS;
  }
  AAX_Result Trace(std::int32_t priority, const char* message) override
  {
    traces.emplace_back(priority, Text(message));
    return AAX_SUCCESS;
  }

  std::vector<Report> reports;
  std::vector<std::pair<std::int32_t, std::string>> traces;

private:
  // Fixed at construction; false makes this a host that refuses every interface query.
  bool mOfferServices;
};
} // namespace aaxtest
