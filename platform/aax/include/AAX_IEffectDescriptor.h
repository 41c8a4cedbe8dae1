#pragma once

#include "AAX.h"

#include <cstdint>

class AAX_IComponentDescriptor;
class AAX_IPropertyMap;

// One effect's description, as the description step sees it. Used on the host thread that runs
// ACFRegisterPlugin. The objects it hands out belong to it; nobody releases them.
class AAX_IEffectDescriptor
{
public:
  virtual ~AAX_IEffectDescriptor() = default;

  // nullptr when the host gives none.
  virtual AAX_IComponentDescriptor* NewComponentDescriptor() = 0;
  virtual AAX_IPropertyMap* NewPropertyMap() = 0;

  virtual AAX_Result AddName(const char* name) = 0;
  virtual AAX_Result AddCategory(std::uint32_t category) = 0;
  virtual AAX_Result AddProcPtr(AAX_CreateObjectProc proc, AAX_EProcPtrID kind) = 0;
  // component must come from this descriptor's NewComponentDescriptor.
  virtual AAX_Result AddComponent(AAX_IComponentDescriptor* component) = 0;
};
