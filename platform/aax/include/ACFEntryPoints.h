#pragma once

// The seven entry points the module exports to the host, with C linkage.
//
// How the host calls them, all from its main thread:
//   1. ACFGetSDKVersion(&version)            any time, also before start-up;
//   2. ACFStartup(host)                      once, first: host answers
//                                            QueryInterface(AAX_IID_HostServices) with its
//                                            AAX_IACFHostServices (optional: without it the
//                                            module's reports go nowhere);
//   3. ACFRegisterPlugin(collection)         the host's collection receives the description;
//   4. the host creates and releases processing and editor objects through the procedures it
//      received; ACFRegisterComponent and ACFGetClassFactory make nothing for this module;
//   5. ACFCanUnloadNow()                     0 once every object has been released;
//   6. ACFShutdown()                         last; no call into the module follows but
//                                            ACFGetSDKVersion or a new ACFStartup.

#include "AAX.h"

#include <cstdint>

class IACFUnknown;
class AAX_IACFCollection;

#if defined(_WIN32)
#define ACF_EXPORT __declspec(dllexport)
#else
#define ACF_EXPORT __attribute__((visibility("default")))
#endif

// The version this library stands for: 2.6.0.0, 16 bits per part.
constexpr std::uint64_t kAAXSDKVersion = 0x0002000600000000ull;

extern "C"
{
  // Sets up the host services from host (may be nullptr). AAX_SUCCESS.
  ACF_EXPORT AAX_Result ACFStartup(IACFUnknown* host);
  // Tears the host services down. AAX_SUCCESS.
  ACF_EXPORT AAX_Result ACFShutdown();
  // Describes the module to the host's collection (AAXRegisterPlugin).
  ACF_EXPORT AAX_Result ACFRegisterPlugin(AAX_IACFCollection* collection);
  // This module has no components of that kind: *component := nullptr, AAX_ERROR_UNIMPLEMENTED.
  ACF_EXPORT AAX_Result ACFRegisterComponent(std::uint32_t index, IACFUnknown** component);
  // Objects come from the registered procedures: *factory := nullptr, AAX_ERROR_UNIMPLEMENTED.
  ACF_EXPORT AAX_Result ACFGetClassFactory(AAX_CTypeID classID, AAX_CTypeID interfaceID,
                                           void** factory);
  // AAX_SUCCESS (0) when no object of the module is alive, else the number still alive.
  ACF_EXPORT AAX_Result ACFCanUnloadNow();
  // *version := kAAXSDKVersion; AAX_ERROR_NULL_OBJECT for a null pointer.
  ACF_EXPORT AAX_Result ACFGetSDKVersion(std::uint64_t* version);
}

// The entry points' types, for a host that looks them up by name.
using ACFStartupProc = AAX_Result (*)(IACFUnknown*);
using ACFShutdownProc = AAX_Result (*)();
using ACFRegisterPluginProc = AAX_Result (*)(AAX_IACFCollection*);
using ACFRegisterComponentProc = AAX_Result (*)(std::uint32_t, IACFUnknown**);
using ACFGetClassFactoryProc = AAX_Result (*)(AAX_CTypeID, AAX_CTypeID, void**);
using ACFCanUnloadNowProc = AAX_Result (*)();
using ACFGetSDKVersionProc = AAX_Result (*)(std::uint64_t*);
