#pragma once

#include "plugin/Velmo.h"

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
