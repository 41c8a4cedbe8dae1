#pragma once

#include "AAX.h"

#include <cstdint>

class AAX_IACFComponentDescriptor;
class AAX_IACFPropertyMap;

// Host side of one effect's description. Every call comes from the host thread that runs
// ACFRegisterPlugin. The objects it hands out belong to the host and outlive the registration.
class AAX_IACFEffectDescriptor
{
public:
  virtual ~AAX_IACFEffectDescriptor() = default;

  // nullptr when the host cannot make one.
  virtual AAX_IACFComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_IACFPropertyMap* NewPropertyMap() = 0;

  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(std::uint32_t category) = 0;
  virtual AAX_Result AddProcPtr(AAX_CreateObjectProc proc, AAX_EProcPtrID kind) = 0;
  virtual AAX_Result AddComponent(AAX_IACFComponentDescriptor* component) = 0;
};
