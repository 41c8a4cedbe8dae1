#pragma once

#include "config/ParamIndex.h"
#include "plugin/Velmo.h"

#include <cstdint>
#include <memory>
#include <vector>

// A Velmo whose latency reports are recorded. The record is fixed-size, so observing allocates
// nothing on the audio thread.
class ObservedVelmo : public Velmo
{
public:
  ObservedVelmo() : Velmo(iplug::CreationArgs{}) {}

  void SetLatency(int latency) override
  {
    if (mReportCount < kMaxReports) mReports[mReportCount] = latency;
    ++mReportCount;
    Velmo::SetLatency(latency);
  }

  // The reports made since the last call.
  std::vector<int> TakeReports()
  {
    std::vector<int> reports(mReports, mReports + std::min(mReportCount, kMaxReports));
    mReportCount = 0;
    return reports;
  }

  // A parameter change as the host road makes it: store the (constrained) value, notify.
  void SetParam(int index, double value)
  {
    GetParam(index)->Set(value);
    OnParamChange(index, iplug::kHost);
  }

  // Runs one block from the given channel vectors starting at frame `start`.
  void Run(const std::vector<double>& inL, const std::vector<double>& inR,
           std::vector<double>& outL, std::vector<double>& outR, int start, int count)
  {
    double* in[2] = {const_cast<double*>(inL.data()) + start,
                     const_cast<double*>(inR.data()) + start};
    double* out[2] = {outL.data() + start, outR.data() + start};
    RunSignalChain(in, out, count);
  }

private:
  static constexpr int kMaxReports = 64;
  int mReports[kMaxReports] = {};
  int mReportCount = 0;
};

inline std::unique_ptr<ObservedVelmo> MakeVelmo()
{
  return std::make_unique<ObservedVelmo>();
}
