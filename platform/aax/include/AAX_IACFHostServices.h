#pragma once

#include "AAX.h"

#include <cstdint>

// The host's answer to QueryInterface(AAX_IID_HostServices) on the host object given to
// ACFStartup. The host owns it; it stays valid until ACFShutdown returns.
constexpr AAX_CTypeID AAX_IID_HostServices = AAX_FourCC("AXHS");

class AAX_IACFHostServices
{
public:
  virtual ~AAX_IACFHostServices() = default;

  // Any thread of the module, the audio thread included. A report never stops the module.
  virtual AAX_Result HandleAssertFailure(const char* file, std::int32_t line, const char* condition,
                                         std::int32_t flags) = 0;
  // Any thread. message is the formatted text.
  virtual AAX_Result Trace(std::int32_t priority, const char* message) = 0;
};
