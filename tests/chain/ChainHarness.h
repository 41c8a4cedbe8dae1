#pragma once

#include "config/ParamIndex.h"
#include "plugin/Velmo.h"

#include <cstdint>
#include <memory>
#include <vector>

// A stereo input and the output it gave, frame by frame.
struct Signals
{
  std::vector<double> inL, inR, outL, outR;
  explicit Signals(int n) : inL(n, 0.0), inR(n, 0.0), outL(n, 0.0), outR(n, 0.0) {}
  int Size() const { return static_cast<int>(inL.size()); }
};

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

  // Runs one block of the signals, frames start .. start + count - 1.
  void Run(Signals& s, int start, int count)
  {
    double* in[2] = {s.inL.data() + start, s.inR.data() + start};
    double* out[2] = {s.outL.data() + start, s.outR.data() + start};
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
