/*
 * Receives the module's assertion failures and traces. Each one is stored in a mutex-guarded list
 * and then passed as one line of text to the listener. QueryInterface hands out this same object
 * for the host-services and unknown interfaces.
 */
#include "host/HostServices.h"

namespace velmo::host
{
void HostServices::SetListener(Listener listener)
{
  std::lock_guard lock(mMutex);
  mListener = std::move(listener);
}

AAX_Result HostServices::QueryInterface(AAX_CTypeID interfaceID, void** object)
{
  if (!object) return AAX_ERROR_NULL_OBJECT;
  *object = nullptr;
  // For any other interface, *object stays null as set above and the caller gets
  // AAX_ERROR_UNIMPLEMENTED.
  if (interfaceID == AAX_IID_HostServices)
    *object = static_cast<AAX_IACFHostServices*>(this);
  else if (interfaceID == AAX_IID_Unknown)
    *object = static_cast<IACFUnknown*>(this);
  else
    return AAX_ERROR_UNIMPLEMENTED;
  return AAX_SUCCESS;
}

AAX_Result HostServices::HandleAssertFailure(const char* file, std::int32_t line,
                                             const char* condition, std::int32_t flags)
{
  // Null file or condition pointers become empty strings, so neither the stored report nor the
  // text dereferences null.
  AssertReport report{file ? file : "", line, condition ? condition : "", flags};
  const std::string text = "module assertion failed at " + report.file + ":" +
                           std::to_string(line) + ": " + report.condition;
  {
    std::lock_guard lock(mMutex);
    mReports.push_back(std::move(report));
  }
  Tell(text);
  return AAX_SUCCESS;
}

AAX_Result HostServices::Trace(std::int32_t, const char* message)
{
  const std::string text = message ? message : "";
  {
    std::lock_guard lock(mMutex);
    mTraces.push_back(text);
  }
  Tell("module trace: " + text);
  return AAX_SUCCESS;
}

std::vector<HostServices::AssertReport> HostServices::AssertReports() const
{
  std::lock_guard lock(mMutex);
  return mReports;
}

std::vector<std::string> HostServices::Traces() const
{
  std::lock_guard lock(mMutex);
  return mTraces;
}

void HostServices::Tell(const std::string& line)
{
  Listener listener;
  {
    std::lock_guard lock(mMutex);
    listener = mListener;
  }
  // The listener is copied under the lock and called outside it, so a listener that reads
  // AssertReports or Traces does not deadlock.
  if (listener) listener(line);
}
} // namespace velmo::host
