/*
 * Wraps one host effect descriptor: it creates and owns wrappers for the component descriptors and
 * property maps it hands out, forwards names, categories and procedures as they are, and unwraps a
 * component before passing it to the host.
 */
#include "AAX_VEffectDescriptor.h"

#include "AAX_IACFEffectDescriptor.h"
#include "AAX_VComponentDescriptor.h"
#include "AAX_VPropertyMap.h"

AAX_VEffectDescriptor::AAX_VEffectDescriptor(AAX_IACFEffectDescriptor* hostDescriptor)
    : mHostDescriptor(hostDescriptor)
{
}

AAX_VEffectDescriptor::~AAX_VEffectDescriptor() = default;

AAX_IComponentDescriptor* AAX_VEffectDescriptor::NewComponentDescriptor()
{
  AAX_IACFComponentDescriptor* host = mHostDescriptor->NewComponentDescriptor();
  if (!host) return nullptr;
  // Owned by mComponents, as maps are by mPropertyMaps, so each pointer lives as long as this
  // descriptor; a null host answer adds nothing.
  return mComponents.emplace_back(std::make_unique<AAX_VComponentDescriptor>(host)).get();
}

AAX_IPropertyMap* AAX_VEffectDescriptor::NewPropertyMap()
{
  AAX_IACFPropertyMap* host = mHostDescriptor->NewPropertyMap();
  if (!host) return nullptr;
  return mPropertyMaps.emplace_back(std::make_unique<AAX_VPropertyMap>(host)).get();
}

AAX_Result AAX_VEffectDescriptor::AddName(const char* name)
{
  return mHostDescriptor->AddName(name);
}

AAX_Result AAX_VEffectDescriptor::AddCategory(std::uint32_t category)
{
  return mHostDescriptor->AddCategory(category);
}

AAX_Result AAX_VEffectDescriptor::AddProcPtr(AAX_CreateObjectProc proc, AAX_EProcPtrID kind)
{
  return mHostDescriptor->AddProcPtr(proc, kind);
}

AAX_Result AAX_VEffectDescriptor::AddComponent(AAX_IComponentDescriptor* component)
{
  auto* wrapper = dynamic_cast<AAX_VComponentDescriptor*>(component);
  // Null and components of any other type are rejected before the host sees them.
  if (!wrapper) return AAX_ERROR_NULL_OBJECT;
  return mHostDescriptor->AddComponent(wrapper->HostDescriptor());
}
