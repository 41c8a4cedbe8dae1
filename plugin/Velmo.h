#pragma once

#include "IPlugAAX.h"
#include "plugin/ParamIndex.h"

#include "dsp/HalfbandDecimator.h"
#include "dsp/HalfbandFilter.h"
#include "dsp/HighAttenFilter.h"
#include "dsp/HighBoostFilter.h"
#include "dsp/LowFilter.h"
#include "dsp/RangeMap.h"

#include <atomic>
#include <cstdint>

iplug::PluginProfile MakePluginProfile();

// The plug-in: an equaliser with a stepped drive stage. One object per host insert; every filter
// lives inside it, so an instance is one allocation. The members are plain fields that the
// operations below reach directly.
class Velmo : public iplug::IPlugAAX
{
public:
  explicit Velmo(const iplug::CreationArgs& args);
  ~Velmo() override;

  // Converts the parameter's current value into the members the audio thread reads.
  // Host's calling thread or user-interface thread.
  void ApplyParamChange(int paramIdx) override;
  // State: editor state then the eight values. Host's calling thread.
  bool WriteStateChunk(iplug::IByteChunk& chunk) const override;
  int ReadStateChunk(const iplug::IByteChunk& chunk, int startPos) override;
  bool CompareStateChunk(const uint8_t* data, int size, int startPos) override;
  // Block processing, audio thread.
  void RunSignalChain(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;
  // Clears the six halfband objects; initialisation thread, or audio thread when the block grows.
  void ClearHalfbandStates() override;

  // Chain offset; its sign flips before every sample.
  double mDenormalOffset;

  // Filter pairs: lane 0 is the left channel, lane 1 the right.
  StereoLowFilter mLowFilters;
  StereoHighBoostFilter mHighBoostFilters;
  StereoHighBoostFilter mGainFilters; // drive-dependent high lift
  StereoHighAttenFilter mHighAttenFilters;
  StereoHalfbandFilter mUpFilters;   // interpolation in front of the saturator (oversampling on)
  StereoHalfbandFilter mDownFilters; // anti-alias filtering behind it
  StereoHalfbandDecimator mDecimators;

  // Parameter-derived members: written by ApplyParamChange on a host or UI thread, read by the
  // audio thread, each in one piece (relaxed atomics, no ordering between them).
  std::atomic<double> mHighBoost;
  std::atomic<double> mHighAtten;
  std::atomic<double> mLowBoost;
  std::atomic<double> mLowAtten;
  std::atomic<double> mOutputGain;
  std::atomic<double> mDrive;
  std::atomic<double> mGainFilterAmount;
  std::atomic<int32_t> mEngaged;
  std::atomic<int32_t> mOversamplingFactor;

  RangeMap mHighBoostMap;
  RangeMap mHighAttenMap;
  RangeMap mLowBoostMap;
  RangeMap mLowAttenMap;

  std::atomic<int32_t> mEngagedLatency;

private:
  void DefineParameters();
};

static_assert(std::atomic<double>::is_always_lock_free && std::atomic<int32_t>::is_always_lock_free,
              "the audio thread reads these members without a lock");
