#pragma once

#include "AAX_IACFCollection.h"
#include "host/ModuleDescription.h"

#include <memory>
#include <vector>

namespace velmo::host
{
class HostEffectDescriptor;

// The host's plug-in collection handed to ACFRegisterPlugin. It owns every descriptor, component
// and property map it hands out; Describe() reads what the module put into them.
// Used on the thread that registers the module.
class HostCollection final : public AAX_IACFCollection
{
public:
  HostCollection();
  ~HostCollection() override;

  AAX_IACFEffectDescriptor* NewDescriptor() override;
  // AAX_ERROR_NULL_OBJECT for a null identifier or a descriptor this collection did not make.
  AAX_Result AddEffect(const char* effectID, AAX_IACFEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(std::uint32_t version) override;

  ModuleDescription Describe() const;

private:
  std::vector<std::unique_ptr<HostEffectDescriptor>> mDescriptors;
  std::vector<std::pair<std::string, const HostEffectDescriptor*>> mEffects;
  ModuleDescription mModule; // package names, manufacturer, version
};
} // namespace velmo::host
