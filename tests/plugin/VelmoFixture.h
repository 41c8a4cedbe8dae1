#pragma once

#include "plugin/Velmo.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <utility>
#include <vector>

// A Velmo that records every notification and the latency reports it makes.
class RecordingVelmo : public Velmo
{
public:
  RecordingVelmo() : Velmo(iplug::CreationArgs{}) {}

  void OnParamChange(int idx, iplug::EParamSource source, int offset) override
  {
    mNotified.push_back({idx, source});
    Velmo::OnParamChange(idx, source, offset);
  }
  void SetLatency(int latency) override
  {
    mLatencyReports.push_back(latency);
    Velmo::SetLatency(latency);
  }

  std::vector<std::pair<int, iplug::EParamSource>> mNotified;
  std::vector<int> mLatencyReports;
};

// Lets a test store a value the framework's constraint would never let through (between steps,
// outside the range), by widening the parameter's definition first. The framework stores no NaN.
inline void StoreUnconstrained(Velmo& plugin, int idx, double value)
{
  iplug::IParam* p = plugin.GetParam(idx);
  p->InitDouble(p->GetName(), value, -1e300, 1e300, 0.1);
  p->Set(value);
}
