#include "plugin/Velmo.h"

#include "config/GainSteps.h"

#include <cmath>
#include <cstdint>

namespace
{
// The latency while engaged is the delay of the halfband stages: the decimator's alone with
// oversampling off, the interpolating and anti-alias filters' on top with it on.
constexpr int32_t kLatencyOversamplingOff = kDecimatorDelay;
constexpr int32_t kLatencyOversamplingOn = kDecimatorDelay + kOversamplerDelay;
static_assert(kLatencyOversamplingOff == 16 && kLatencyOversamplingOn == 80,
              "the latencies the host is told follow from the filters' delays");
constexpr int32_t kOversamplingOnFactor = kTwiceRate;

// v truncated toward zero when that lies in [lo, hi]; false for NaN and values beyond int32.
bool TruncatedStep(double v, int32_t lo, int32_t hi, int32_t& step)
{
  if (!(v > -2147483649.0 && v < 2147483648.0)) return false;
  step = static_cast<int32_t>(v);
  return step >= lo && step <= hi;
}
} // namespace

void Velmo::ApplyParamChange(int paramIdx)
{
  if (static_cast<unsigned>(paramIdx) > static_cast<unsigned>(kBypass)) return;

  const double v = GetParam(paramIdx)->Value();
  constexpr auto relaxed = std::memory_order_relaxed;
  int32_t n = 0;
  switch (paramIdx)
  {
  case kGain:
    if (TruncatedStep(v, 0, kLastGainStep, n))
    {
      // Drive before amount; the two are not published as a unit.
      mDrive.store(GainStepDrive(n), relaxed);
      mGainFilterAmount.store(kGainSteps[n].filterAmount, relaxed);
    }
    break;
  case kHighBoost:
    mHighBoost.store(v, relaxed);
    break;
  case kHighAtten:
    mHighAtten.store(v, relaxed);
    break;
  case kLowBoost:
    mLowBoost.store(v, relaxed);
    break;
  case kLowAtten:
    mLowAtten.store(v, relaxed);
    break;
  case kAtten:
    mOutputGain.store(std::pow(10.0, v / 20.0), relaxed);
    break;
  case kOversampling:
    if (TruncatedStep(v, 0, 1, n))
    {
      // Factor before latency.
      mOversamplingFactor.store(n == 1 ? kOversamplingOnFactor : 0, relaxed);
      mEngagedLatency.store(n == 1 ? kLatencyOversamplingOn : kLatencyOversamplingOff, relaxed);
    }
    break;
  case kBypass:
    if (TruncatedStep(v, 0, 1, n)) mEngaged.store(n, relaxed);
    break;
  default:
    break;
  }
}
