#pragma once

#include "AAX_IEffectDescriptor.h"

#include <memory>
#include <vector>

class AAX_IACFEffectDescriptor;
class AAX_VComponentDescriptor;
class AAX_VPropertyMap;

// Forwards an effect descriptor to the host's. Owns the component and property-map wrappers it
// hands out, which live as long as it does.
class AAX_VEffectDescriptor final : public AAX_IEffectDescriptor
{
public:
  explicit AAX_VEffectDescriptor(AAX_IACFEffectDescriptor* hostDescriptor);
  ~AAX_VEffectDescriptor() override;

  AAX_IComponentDescriptor* NewComponentDescriptor() override;
  AAX_IPropertyMap* NewPropertyMap() override;
  AAX_Result AddName(const char* name) override;
  AAX_Result AddCategory(std::uint32_t category) override;
  AAX_Result AddProcPtr(AAX_CreateObjectProc proc, AAX_EProcPtrID kind) override;
  // AAX_ERROR_NULL_OBJECT, without asking the host, for a component that is not an
  // AAX_VComponentDescriptor.
  AAX_Result AddComponent(AAX_IComponentDescriptor* component) override;

  AAX_IACFEffectDescriptor* HostDescriptor() const { return mHostDescriptor; }

private:
  AAX_IACFEffectDescriptor* mHostDescriptor;
  std::vector<std::unique_ptr<AAX_VComponentDescriptor>> mComponents;
  std::vector<std::unique_ptr<AAX_VPropertyMap>> mPropertyMaps;
};
