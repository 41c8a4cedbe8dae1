#pragma once

#include "AAX_ICollection.h"

#include <memory>
#include <vector>

class AAX_IACFCollection;
class AAX_VEffectDescriptor;

// Forwards the plug-in collection to the host's. Owns the descriptor wrappers it hands out and
// releases them when it goes; the host's own objects stay with the host.
class AAX_VCollection final : public AAX_ICollection
{
public:
  explicit AAX_VCollection(AAX_IACFCollection* hostCollection);
  ~AAX_VCollection() override;

  AAX_IEffectDescriptor* NewDescriptor() override;
  // AAX_ERROR_NULL_OBJECT, without asking the host, for a descriptor that is not an
  // AAX_VEffectDescriptor.
  AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) override;
  AAX_Result SetManufacturerName(const char* name) override;
  AAX_Result AddPackageName(const char* name) override;
  AAX_Result SetPackageVersion(std::uint32_t version) override;

  AAX_IACFCollection* HostCollection() const { return mHostCollection; }

private:
  AAX_IACFCollection* mHostCollection;
  std::vector<std::unique_ptr<AAX_VEffectDescriptor>> mDescriptors;
};
