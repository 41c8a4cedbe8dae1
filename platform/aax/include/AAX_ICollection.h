#pragma once

#include "AAX.h"

#include <cstdint>

class AAX_IEffectDescriptor;

// The module's description, as DescribeEffect sees it. Used on the host thread that runs
// ACFRegisterPlugin. The descriptors it hands out belong to it; nobody releases them.
class AAX_ICollection
{
public:
  virtual ~AAX_ICollection() = default;

  // nullptr when the host gives none.
  virtual AAX_IEffectDescriptor* NewDescriptor() = 0;
  // descriptor must come from this collection's NewDescriptor.
  virtual AAX_Result AddEffect(const char* effectID, AAX_IEffectDescriptor* descriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(std::uint32_t version) = 0;
};
