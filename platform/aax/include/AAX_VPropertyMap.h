/*
 * Lets module code fill a host property map through AAX_IPropertyMap: each call goes straight to
 * the host map, and a component descriptor unwraps it again through HostPropertyMap.
 */
#pragma once

#include "AAX_IPropertyMap.h"

class AAX_IACFPropertyMap;

// Forwards a property map to the host's.
class AAX_VPropertyMap final : public AAX_IPropertyMap
{
public:
  explicit AAX_VPropertyMap(AAX_IACFPropertyMap* hostMap);

  AAX_Result AddProperty(AAX_EProperty property, AAX_CPropertyValue value) override;
  AAX_Result GetNumberOfProperties(std::int32_t* count) const override;
  AAX_Result GetPropertyAtIndex(std::int32_t index, AAX_EProperty* property,
                                AAX_CPropertyValue* value) const override;

  AAX_IACFPropertyMap* HostPropertyMap() const { return mHostMap; }

private:
  AAX_IACFPropertyMap* mHostMap;
};
