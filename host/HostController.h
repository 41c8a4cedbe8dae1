#pragma once

#include "AAX_IController.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace velmo::host
{
// The host's side of one processing object: its sample rate, the latency it reports and the
// values it asks the host to take. Any thread may call it.
class HostController final : public AAX_IController
{
public:
  explicit HostController(double sampleRate) : mSampleRate(sampleRate) {}

  AAX_Result GetSampleRate(double* sampleRate) const override;
  // Records the report and tells the latency listener, on the reporting thread (for the
  // render command the audio thread is the main thread).
  AAX_Result SetSignalLatency(std::int32_t samples) override;
  // Queued; the host sends the values back through its parameter road when it chooses
  // (PluginInstance::DeliverPostedValues).
  AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) override;

  using LatencyListener = std::function<void(std::int32_t samples)>;
  void SetLatencyListener(LatencyListener listener);

  // The last reported latency, 0 before any report.
  std::int32_t Latency() const { return mLatency.load(std::memory_order_relaxed); }
  std::vector<std::int32_t> LatencyReports() const;

  struct PostedValue
  {
    std::string id;
    double normalizedValue;
  };
  // The queued requests in the order posted; the queue is empty afterwards.
  std::vector<PostedValue> TakePostedValues();

private:
  const double mSampleRate;
  std::atomic<std::int32_t> mLatency{0};
  mutable std::mutex mMutex;
  LatencyListener mLatencyListener;
  std::vector<std::int32_t> mLatencyReports;
  std::vector<PostedValue> mPosted;
};
} // namespace velmo::host
