/*
 * Fakes of the AAX host interfaces that a plug-in's description code calls into. A FakeCollection
 * makes FakeEffectDescriptors, and each descriptor makes FakeComponentDescriptors and
 * FakePropertyMaps. Every object made this way holds a reference to the same HostLog, so the log
 * must outlive all of them. Each creator owns what it makes through unique_ptr, so the raw
 * pointers it hands out stay valid as long as the creator does. Objects are named by their
 * creator's count of objects made (descriptor1, component1, map1), and those names are what the
 * log and cross-references show. FakeHostServices and FakeController do not use the log; they keep
 * their own lists.
 */
#pragma once

// A recording AAX host for the SDK layer's and the wrapper's tests. Every description call on a
// host object is written to one shared log as "<object>.<Method>(<arguments>)"; a script can make
// the n-th call of a method, or every call of it, fail with a code (a New* call then answers
// nullptr).

#include "AAX_IACFCollection.h"
#include "AAX_IACFComponentDescriptor.h"
#include "AAX_IACFEffectDescriptor.h"
#include "AAX_IACFHostServices.h"
#include "AAX_IACFPropertyMap.h"
#include "AAX_IController.h"
#include "AAX_VHostServices.h"
#include "IACFUnknown.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace aaxtest
{
struct HostLog
{
  struct Failure
  {
    std::string method;
    int occurrence; // 1 = the first call of that method, 0 = every call
    AAX_Result code;
  };

  std::vector<std::string> calls;
  std::vector<Failure> failures;
  // Keyed by method name alone, so the n-th NewPropertyMap counts calls on every descriptor
  // together, not per descriptor.
  std::map<std::string, int> counts;

  // A call is logged and counted even when it is scripted to fail, so it still shifts later
  // occurrence numbers, and the first matching failure added wins. Example: with {NewPropertyMap,
  // 2, code}, the first NewPropertyMap call counts 1 and succeeds, and the second counts 2 and
  // returns code.
  AAX_Result Record(const std::string& object, const std::string& method, const std::string& args)
  {
    calls.push_back(object + "." + method + "(" + args + ")");
    const int n = ++counts[method];
    for (const Failure& f : failures)
      if (f.method == method && (f.occurrence == 0 || f.occurrence == n)) return f.code;
    return AAX_SUCCESS;
  }

  // The calls whose text starts with prefix, in order.
  std::vector<std::string> CallsOf(const std::string& prefix) const
  {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind(prefix, 0) == 0) out.push_back(c);
    return out;
  }
};

// A std::string cannot be built from a null pointer, so null arguments are logged as <null>
// instead.
inline std::string Text(const char* text)
{
  return text ? text : "<null>";
}

class FakePropertyMap final : public AAX_IACFPropertyMap
{
public:
  FakePropertyMap(HostLog& log, std::string name) : mLog(log), mName(std::move(name)) {}
  const std::string& Name() const { return mName; }

  // The property is stored before the call is recorded, so it stays in properties even when the
  // script makes the call fail; AddName, AddCategory and AddProcPtr keep the same order.
  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override
  {
    properties.emplace_back(property, value);
    return mLog.Record(mName, "AddProperty",
                       std::to_string(property) + "=" + std::to_string(value));
  }
  // Reads are neither logged nor counted, so they never take part in a scripted failure.
  AAX_Result GetNumberOfProperties(std::int32_t* count) const override
  {
    *count = static_cast<std::int32_t>(properties.size());
    return AAX_SUCCESS;
  }
  AAX_Result GetPropertyAtIndex(std::int32_t index, AAX_EProperty* property,
                                AAX_CPropertyValue* value) const override
  {
    // An out-of-range index answers an error and leaves both outputs untouched.
    if (index < 0 || index >= static_cast<std::int32_t>(properties.size()))
      return AAX_ERROR_INVALID_PARAMETER_INDEX;
    *property = static_cast<AAX_EProperty>(properties[static_cast<std::size_t>(index)].first);
    *value = properties[static_cast<std::size_t>(index)].second;
    return AAX_SUCCESS;
  }

  // Raw integer pairs in the order added; a property added twice stays as two entries.
  std::vector<std::pair<std::int32_t, std::int32_t>> properties;

private:
  HostLog& mLog;
  std::string mName;
};

class FakeComponentDescriptor final : public AAX_IACFComponentDescriptor
{
public:
  FakeComponentDescriptor(HostLog& log, std::string name) : mLog(log), mName(std::move(name)) {}
  const std::string& Name() const { return mName; }

  AAX_Result AddAudioIn() override { return Add("AddAudioIn", ""); }
  AAX_Result AddAudioOut() override { return Add("AddAudioOut", ""); }
  AAX_Result AddAudioBufferLength() override { return Add("AddAudioBufferLength", ""); }
  AAX_Result AddMIDINode(AAX_EMIDINodeType kind, const char* name,
                         std::uint32_t channelMask) override
  {
    return Add("AddMIDINode",
               std::to_string(kind) + "," + Text(name) + "," + std::to_string(channelMask));
  }
  AAX_Result AddMeters(const AAX_CTypeID* meterIDs, std::uint32_t count) override
  {
    std::string ids;
    for (std::uint32_t i = 0; i < count; ++i)
      ids += (i ? "," : "") + std::to_string(meterIDs[i]);
    return Add("AddMeters", ids);
  }
  AAX_Result AddAuxOutputStem(AAX_EStemFormat format, const char* name) override
  {
    return Add("AddAuxOutputStem", std::to_string(format) + "," + Text(name));
  }
  AAX_Result AddSideChainIn() override { return Add("AddSideChainIn", ""); }
  AAX_Result AddProcessProc(AAX_IACFPropertyMap* properties) override
  {
    // A map not made by these fakes, or null, gives a null pointer here and is logged as
    // <foreign>; a later call replaces the pointer.
    processProperties = dynamic_cast<FakePropertyMap*>(properties);
    return Add("AddProcessProc", processProperties ? processProperties->Name() : "<foreign>");
  }

  // Every call but AddProcessProc, in order, without the object name.
  std::vector<std::string> declarations;
  FakePropertyMap* processProperties = nullptr;

private:
  AAX_Result Add(const std::string& method, const std::string& args)
  {
    // AddProcessProc is kept out of declarations but still goes to the log.
    if (method != "AddProcessProc") declarations.push_back(method + "(" + args + ")");
    return mLog.Record(mName, method, args);
  }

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
    // The name is taken from the count of objects made, so a failed call uses up no number: after
    // a failed first call, the next success is still component1.
    const std::string name = "component" + std::to_string(mMade.size() + 1);
    if (mLog.Record(mName, "NewComponentDescriptor", "") != AAX_SUCCESS) return nullptr;
    // This descriptor owns the new object, so the returned pointer stays valid until the
    // descriptor is destroyed.
    return mMade.emplace_back(std::make_unique<FakeComponentDescriptor>(mLog, name)).get();
  }
  AAX_IACFPropertyMap* NewPropertyMap() override
  {
    const std::string name = "map" + std::to_string(mMaps.size() + 1);
    if (mLog.Record(mName, "NewPropertyMap", "") != AAX_SUCCESS) return nullptr;
    return mMaps.emplace_back(std::make_unique<FakePropertyMap>(mLog, name)).get();
  }
  AAX_Result AddName(const char* name) override
  {
    names.push_back(Text(name));
    return mLog.Record(mName, "AddName", Text(name));
  }
  AAX_Result AddCategory(std::uint32_t category) override
  {
    categories.push_back(category);
    return mLog.Record(mName, "AddCategory", std::to_string(category));
  }
  AAX_Result AddProcPtr(AAX_CreateObjectProc proc, AAX_EProcPtrID kind) override
  {
    procs.emplace_back(kind, proc);
    return mLog.Record(mName, "AddProcPtr", std::to_string(kind));
  }
  AAX_Result AddComponent(AAX_IACFComponentDescriptor* component) override
  {
    auto* fake = dynamic_cast<FakeComponentDescriptor*>(component);
    // A foreign or null component is logged as <foreign> but not kept in components.
    if (fake) components.push_back(fake);
    return mLog.Record(mName, "AddComponent", fake ? fake->Name() : "<foreign>");
  }

  std::vector<std::string> names;
  std::vector<std::uint32_t> categories;
  std::vector<std::pair<AAX_EProcPtrID, AAX_CreateObjectProc>> procs;
  std::vector<FakeComponentDescriptor*> components; // as added

private:
  HostLog& mLog;
  std::string mName;
  std::vector<std::unique_ptr<FakeComponentDescriptor>> mMade;
  std::vector<std::unique_ptr<FakePropertyMap>> mMaps;
};

class FakeCollection final : public AAX_IACFCollection
{
public:
  explicit FakeCollection(HostLog& log) : mLog(log) {}

  AAX_IACFEffectDescriptor* NewDescriptor() override
  {
    const std::string name = "descriptor" + std::to_string(descriptors.size() + 1);
    if (mLog.Record("collection", "NewDescriptor", "") != AAX_SUCCESS) return nullptr;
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

  // Holds every descriptor NewDescriptor made, whether or not it was passed to AddEffect.
  std::vector<std::unique_ptr<FakeEffectDescriptor>> descriptors;

private:
  HostLog& mLog;
};

// The host object given to start-up, with its assertion and trace services.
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

  // object is cleared first, so a refused query never leaves a stale pointer; with offerServices
  // false, every query is refused.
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
    reports.push_back({Text(file), line, Text(condition), flags});
    return AAX_SUCCESS;
  }
  AAX_Result Trace(std::int32_t priority, const char* message) override
  {
    traces.emplace_back(priority, Text(message));
    return AAX_SUCCESS;
  }

  // Only the line numbers, in report order, so a test can compare which assertions fired.
  std::vector<std::int32_t> ReportLines() const
  {
    std::vector<std::int32_t> lines;
    for (const Report& r : reports)
      lines.push_back(r.line);
    return lines;
  }

  std::vector<Report> reports;
  std::vector<std::pair<std::int32_t, std::string>> traces;

private:
  bool mOfferServices;
};

// Host services set up for the lifetime of the object, as between ACFStartup and ACFShutdown.
class ScopedHostServices
{
public:
  // Startup gets the address of the member services, so this object must stay in place; deleting
  // the copy operations also leaves it without moves.
  ScopedHostServices() { AAX_VHostServices::Startup(&services); }
  ~ScopedHostServices() { AAX_VHostServices::Shutdown(); }
  ScopedHostServices(const ScopedHostServices&) = delete;
  ScopedHostServices& operator=(const ScopedHostServices&) = delete;

  FakeHostServices services;
};

// The host's side of one processing object, on one thread at a time.
class FakeController final : public AAX_IController
{
public:
  explicit FakeController(double sampleRate = 44100.0) : mSampleRate(sampleRate) {}

  AAX_Result GetSampleRate(double* sampleRate) const override
  {
    // With mSampleRateResult set to an error, the caller's value is left untouched and that code
    // is returned.
    if (mSampleRateResult == AAX_SUCCESS) *sampleRate = mSampleRate;
    return mSampleRateResult;
  }
  AAX_Result SetSignalLatency(std::int32_t samples) override
  {
    // Every report is kept in call order, repeats of the same value included.
    latencies.push_back(samples);
    return AAX_SUCCESS;
  }
  AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) override
  {
    posted.emplace_back(Text(id), normalizedValue);
    return AAX_SUCCESS;
  }

  double mSampleRate;
  AAX_Result mSampleRateResult = AAX_SUCCESS;
  std::vector<std::int32_t> latencies;
  std::vector<std::pair<std::string, double>> posted;
};
} // namespace aaxtest
