/*
 * Implements the property-map wrapper as pure forwards to the host map; mHostMap is used
 * unchecked, so the wrapper must be built from a non-null map.
 */
#include "AAX_VPropertyMap.h"

#include "AAX_IACFPropertyMap.h"

AAX_VPropertyMap::AAX_VPropertyMap(AAX_IACFPropertyMap* hostMap) : mHostMap(hostMap) {}

AAX_Result AAX_VPropertyMap::AddProperty(AAX_EProperty property, AAX_CPropertyValue value)
{
  return mHostMap->AddProperty(property, value);
}

AAX_Result AAX_VPropertyMap::GetNumberOfProperties(std::int32_t* count) const
{
  return mHostMap->GetNumberOfProperties(count);
}

AAX_Result AAX_VPropertyMap::GetPropertyAtIndex(std::int32_t index, AAX_EProperty* property,
                                                AAX_CPropertyValue* value) const
{
  return mHostMap->GetPropertyAtIndex(index, property, value);
}
