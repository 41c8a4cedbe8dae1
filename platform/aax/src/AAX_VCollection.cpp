/*
 * Wraps the host's collection during a registration: descriptor wrappers are created on demand and
 * owned here, and adding an effect unwraps one back to its host descriptor.
 */
#include "AAX_VCollection.h"

#include "AAX_IACFCollection.h"
#include "AAX_VEffectDescriptor.h"

AAX_VCollection::AAX_VCollection(AAX_IACFCollection* hostCollection)
    : mHostCollection(hostCollection)
{
}

AAX_VCollection::~AAX_VCollection() = default;

AAX_IEffectDescriptor* AAX_VCollection::NewDescriptor()
{
  AAX_IACFEffectDescriptor* host = mHostCollection->NewDescriptor();
  if (!host) return nullptr;
  // The wrapper stays owned by mDescriptors, so the returned pointer lives as long as this
  // collection.
  return mDescriptors.emplace_back(std::make_unique<AAX_VEffectDescriptor>(host)).get();
}

AAX_Result AAX_VCollection::AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor)
{
  auto* wrapper = dynamic_cast<AAX_VEffectDescriptor*>(descriptor);
  // Null or a descriptor of any other type fails here without reaching the host.
  if (!wrapper) return AAX_ERROR_NULL_OBJECT;
  return mHostCollection->AddEffect(effectID, wrapper->HostDescriptor());
}

AAX_Result AAX_VCollection::SetManufacturerName(const char* name)
{
  return mHostCollection->SetManufacturerName(name);
}

AAX_Result AAX_VCollection::AddPackageName(const char* name)
{
  return mHostCollection->AddPackageName(name);
}

AAX_Result AAX_VCollection::SetPackageVersion(std::uint32_t version)
{
  return mHostCollection->SetPackageVersion(version);
}
