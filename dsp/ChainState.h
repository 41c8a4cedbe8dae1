#pragma once

#include "dsp/Equaliser.h"
#include "dsp/HalfbandDecimator.h"
#include "dsp/HalfbandFilter.h"
#include "dsp/Lanes.h"
#include "dsp/RangeMap.h"

#include <atomic>
#include <cstdint>

// The halfband stages and the equaliser run at twice the host rate; with oversampling on, so does
// the saturator, which makes this the oversampling factor too.
inline constexpr int32_t kTwiceRate = 2;
// Delays at the host rate: the decimator's, and that of the interpolating and anti-alias filters
// together, each run at twice the rate.
inline constexpr int32_t kDecimatorDelay = StereoHalfbandDecimator::kGroupDelay / kTwiceRate;
inline constexpr int32_t kOversamplerDelay =
    (StereoHalfbandFilter::kGroupDelay + StereoHalfbandFilter::kGroupDelay) / kTwiceRate;

// Everything the signal chain keeps, and the chain's processing over it: the offset, the filters,
// the values derived from the parameters and the knob maps. The plug-in object holds it under
// these names. The four equaliser section pairs (mLowFilters, mHighBoostFilters, mGainFilters,
// mHighAttenFilters) come from the equaliser base.
struct ChainState : StereoEqualiser
{
  ChainState();

  // One block on two channels: the maps and section coefficients at the block start (the
  // sections at twice `sampleRate`), then every frame. Audio thread.
  void ProcessChainBlock(const double* const* inputs, double* const* outputs, int nFrames,
                         double sampleRate);

  // The saturator stage over consecutive samples: sample i is shifted[i] (both channels),
  // processed with the oversampling factor factor[i] as that sample read it; the stage's result
  // goes to saturated[i]. Where the factor changes, each run of equal factors goes through its
  // own path.
  void RunSaturatorStage(const Double2* shifted, const int32_t* factor, Double2* saturated,
                         int count);

  // Clears every lane of every filter whose state holds a NaN or an infinity.
  void ClearIfNotFinite();

  // The latency to report after a block: the engaged latency while engaged, else 0.
  int32_t WantedLatency() const;

  // Chain offset; its sign flips before every sample.
  double mDenormalOffset;

  // Halfband filter pairs, lane 0 the left channel and lane 1 the right, like the sections.
  StereoHalfbandFilter mUpFilters;   // interpolation in front of the saturator (oversampling on)
  StereoHalfbandFilter mDownFilters; // anti-alias filtering behind it
  StereoHalfbandDecimator mDecimators;

  // Parameter-derived values: written by the parameter change on a host or UI thread, read by the
  // audio thread, each in one piece (relaxed atomics, no ordering between them). The owner gives
  // them their start values.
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

  // The check for NaN and infinities runs at the end of every processing chunk of the stream,
  // chunks counted from the first sample the object processes, so where it runs does not depend
  // on how the host splits the stream into blocks. These are the frames processed since the
  // last chunk end and a probe of their input (NaN in a lane that took a non-finite sample).
  int mChunkFrames;
  Double2 mChunkInputProbe;

private:
  void RunFrames(const double* const* inputs, double* const* outputs, int nFrames);
  void SaturateOversampled(const Double2* shifted, Double2* saturated, int count);
};

static_assert(std::atomic<double>::is_always_lock_free && std::atomic<int32_t>::is_always_lock_free,
              "the audio thread reads these members without a lock");
