/*
 * Implements the exported entry points as thin forwards: start-up and shut-down set and clear the
 * shared host-services pointer, registration hands the collection to AAXRegisterPlugin, and the
 * unload check reports the live-object count.
 */
#include "ACFEntryPoints.h"

#include "AAX_Exports.h"
#include "AAX_VHostServices.h"
#include "CACFUnknown.h"

AAX_Result ACFStartup(IACFUnknown* host)
{
  AAX_VHostServices::Startup(host);
  return AAX_SUCCESS;
}

AAX_Result ACFShutdown()
{
  AAX_VHostServices::Shutdown();
  return AAX_SUCCESS;
}

AAX_Result ACFRegisterPlugin(AAX_IACFCollection* collection)
{
  return AAXRegisterPlugin(collection);
}

AAX_Result ACFRegisterComponent(std::uint32_t, IACFUnknown** component)
{
  if (component) *component = nullptr;
  return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result ACFGetClassFactory(AAX_CTypeID, AAX_CTypeID, void** factory)
{
  if (factory) *factory = nullptr;
  return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result ACFCanUnloadNow()
{
  // The count itself is the result, so it reads as AAX_SUCCESS exactly when it is 0.
  return CACFUnknown::LiveObjectCount();
}

AAX_Result ACFGetSDKVersion(std::uint64_t* version)
{
  if (!version) return AAX_ERROR_NULL_OBJECT;
  *version = kAAXSDKVersion;
  return AAX_SUCCESS;
}
