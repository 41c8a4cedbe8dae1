/*
 * Holds the host's services in one shared pointer that start-up sets and shut-down clears, and
 * routes assertion failures and traces to it; while the pointer is null every report is dropped.
 * AAX_Trace formats its message only when services are present.
 */
#include "AAX_VHostServices.h"

#include "AAX_IACFHostServices.h"
#include "IACFUnknown.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>

namespace
{
// Reports may come from any thread while start-up and shut-down run on the host's main thread.
std::atomic<AAX_IACFHostServices*> sHostServices{nullptr};
} // namespace

void AAX_VHostServices::Startup(IACFUnknown* host)
{
  void* services = nullptr;
  // A refused query, or no host at all, leaves the pointer null rather than whatever the query
  // wrote.
  if (host && host->QueryInterface(AAX_IID_HostServices, &services) != AAX_SUCCESS)
    services = nullptr;
  sHostServices.store(static_cast<AAX_IACFHostServices*>(services), std::memory_order_release);
}

void AAX_VHostServices::Shutdown()
{
  sHostServices.store(nullptr, std::memory_order_release);
}

bool AAX_VHostServices::IsSetUp()
{
  return sHostServices.load(std::memory_order_acquire) != nullptr;
}

void AAX_VHostServices::HandleAssertFailure(const char* file, std::int32_t line,
                                            const char* condition, std::int32_t flags)
{
  if (AAX_IACFHostServices* services = sHostServices.load(std::memory_order_acquire))
    services->HandleAssertFailure(file, line, condition, flags);
}

void AAX_VHostServices::Trace(std::int32_t priority, const char* message)
{
  if (AAX_IACFHostServices* services = sHostServices.load(std::memory_order_acquire))
    services->Trace(priority, message);
}

void AAX_HandleAssertFailure(const char* file, std::int32_t line, const char* condition,
                             std::int32_t flags)
{
  AAX_VHostServices::HandleAssertFailure(file, line, condition, flags);
}

void AAX_Trace(std::int32_t priority, const char* format, ...)
{
  if (!AAX_VHostServices::IsSetUp()) return;

  va_list args;
  va_start(args, format);
  va_list sizing;
  va_copy(sizing, args);
  // This pass only measures; args is copied because formatting consumes a va_list. Example: "%d"
  // with 42 gives 2, so the string is sized to 2 and the second call writes 3 bytes, terminator
  // included.
  const int length = std::vsnprintf(nullptr, 0, format, sizing);
  va_end(sizing);
  std::string message;
  // A format error (negative length) or empty output still sends an empty message.
  if (length > 0)
  {
    message.resize(static_cast<std::size_t>(length));
    std::vsnprintf(message.data(), message.size() + 1, format, args);
  }
  va_end(args);
  AAX_VHostServices::Trace(priority, message.c_str());
}
