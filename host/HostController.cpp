/*
 * Answers a processing object's controller calls: a sample rate fixed at construction, latency
 * reports kept both as an atomic last value and as a mutex-guarded history, and parameter requests
 * queued under the same mutex until TakePostedValues drains them.
 */
#include "host/HostController.h"

#include <utility>

namespace velmo::host
{
AAX_Result HostController::GetSampleRate(double* sampleRate) const
{
  if (!sampleRate) return AAX_ERROR_NULL_OBJECT;
  *sampleRate = mSampleRate;
  return AAX_SUCCESS;
}

AAX_Result HostController::SetSignalLatency(std::int32_t samples)
{
  mLatency.store(samples, std::memory_order_relaxed);
  LatencyListener listener;
  {
    std::lock_guard lock(mMutex);
    mLatencyReports.push_back(samples);
    listener = mLatencyListener;
  }
  // The listener is copied under the lock and called outside it, so a listener that calls back
  // into this controller cannot deadlock on the mutex.
  if (listener) listener(samples);
  return AAX_SUCCESS;
}

AAX_Result HostController::PostSetValueRequest(AAX_CParamID id, double normalizedValue)
{
  if (!id) return AAX_ERROR_INVALID_PARAMETER_ID;
  std::lock_guard lock(mMutex);
  mPosted.push_back({id, normalizedValue});
  return AAX_SUCCESS;
}

void HostController::SetLatencyListener(LatencyListener listener)
{
  std::lock_guard lock(mMutex);
  mLatencyListener = std::move(listener);
}

std::vector<std::int32_t> HostController::LatencyReports() const
{
  std::lock_guard lock(mMutex);
  return mLatencyReports;
}

std::vector<HostController::PostedValue> HostController::TakePostedValues()
{
  std::lock_guard lock(mMutex);
  return std::exchange(mPosted, {});
}
} // namespace velmo::host
