#pragma once

#include "AAX.h"

#include <cstdint>

class AAX_IACFEffectDescriptor;

// Host side of the module's description: the plug-in collection handed to ACFRegisterPlugin.
// Every call comes from the host thread that runs ACFRegisterPlugin. The host owns the
// collection and every descriptor it hands out.
class AAX_IACFCollection
{
public:
  virtual ~AAX_IACFCollection() = default;

  // nullptr when the host cannot make one.
  virtual AAX_IACFEffectDescriptor* NewDescriptor() = 0;
  virtual AAX_Result AddEffect(const char* effectID, AAX_IACFEffectDescriptor* descriptor) = 0;
  virtual AAX_Result SetManufacturerName(const char* name) = 0;
  virtual AAX_Result AddPackageName(const char* name) = 0;
  virtual AAX_Result SetPackageVersion(std::uint32_t version) = 0;
};
