#pragma once

#include "tests/reference/LiteralHalfband.h"
#include "tests/reference/LiteralSections.h"

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

// The knob map and the saturator written out.
struct LiteralRangeMap
{
  double mValue = 0.0, mInMin = 0.0, mInMax = 0.0, mOutMin = 0.0, mOutMax = 0.0, mResult = 0.0;

  void Compute()
  {
    mResult = (mValue - mInMin) / (mInMax - mInMin) * (mOutMax - mOutMin) + mOutMin;
  }
};

inline double LiteralSaturate(double x, double d)
{
  const double t = d * x;
  double a = 0.15 * std::tanh(t * t);
  a = a + 0.2 * std::tanh(t);
  a = a + std::tanh(t);
  return a / d;
}

// The whole block processing of the plug-in, step by step, one channel value at a time, with its
// own state. The public parameter-derived values start as a new plug-in instance has them; set
// them between blocks (or from another place in a test) as the plug-in's parameter changes would.
class LiteralChain
{
public:
  LiteralChain();

  // Parameter-derived values, read at the same points as the plug-in reads its members.
  double mHighBoost = 0.0;
  double mHighAtten = 0.0;
  double mLowBoost = 0.0;
  double mLowAtten = 0.0;
  double mOutputGain = 1.0;
  double mDrive = std::pow(10.0, -1.25);
  double mGainFilterAmount = 0.01;
  int32_t mEngaged = 1;
  int32_t mOversamplingFactor = 0;
  int32_t mEngagedLatency = 16;
  double mSampleRate = 48000.0;

  // The framework's current latency and every report made, in order.
  int32_t mLatency = 0;
  std::vector<int32_t> mLatencyReports;
  std::function<void(int32_t)> mOnLatency;

  // Sets the values a parameter change with this (already constrained) value would produce.
  void ApplyParameter(int index, double value);

  void Process(const double* const* inputs, double* const* outputs, int frameCount);

  // Step 2 of a sample, the saturator stage with the factor n: the shifted inputs in, the stage's
  // result out.
  void SaturatorStage(double xL, double xR, int32_t n, double& sL, double& sR);

  // The framework's reset: clears the six halfband objects, nothing else.
  void ClearHalfbandStates();

  // State, open for inspection.
  double mDenormalOffset = 1e-15;
  LiteralLowFilter mLowFilters[2];
  LiteralHighBoostFilter mHighBoostFilters[2];
  LiteralHighBoostFilter mGainFilters[2];
  LiteralHighAttenFilter mHighAttenFilters[2];
  LiteralHalfbandFilter mUpFilters[2];
  LiteralHalfbandFilter mDownFilters[2];
  LiteralHalfbandDecimator mDecimators[2];
  LiteralRangeMap mHighBoostMap, mHighAttenMap, mLowBoostMap, mLowAttenMap;
  // The last sample's decimator outputs, before the output gain.
  double mLastDecimated[2] = {0.0, 0.0};
};
