#pragma once

#include "AAX.h"

#include <cstdint>

class IACFUnknown;
class AAX_IACFHostServices;

// The module's access to the host's services. ACFStartup sets it up from the host object and
// ACFShutdown tears it down; in between any thread may report. While it is not set up, reports
// go nowhere.
class AAX_VHostServices
{
public:
  // host may be nullptr or offer no services; both leave the services not set up.
  static void Startup(IACFUnknown* host);
  static void Shutdown();
  static bool IsSetUp();

  static void HandleAssertFailure(const char* file, std::int32_t line, const char* condition,
                                  std::int32_t flags);
  static void Trace(std::int32_t priority, const char* message);
};

// The assertion report the framework makes for a failed check.
void AAX_HandleAssertFailure(const char* file, std::int32_t line, const char* condition,
                             std::int32_t flags);

// printf-style trace; formats only when the services are set up.
void AAX_Trace(std::int32_t priority, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
