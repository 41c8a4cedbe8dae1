#pragma once

#include "AAX.h"

#include <cstdint>

// Host side of a property map. Every call comes from the host thread that runs ACFRegisterPlugin.
class AAX_IACFPropertyMap
{
public:
  virtual ~AAX_IACFPropertyMap() = default;

  virtual AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) = 0;
  // Read-back in the order added.
  virtual AAX_Result GetNumberOfProperties(std::int32_t* count) const = 0;
  virtual AAX_Result GetPropertyAtIndex(std::int32_t index, AAX_EProperty* property,
                                        AAX_CPropertyValue* value) const = 0;
};
