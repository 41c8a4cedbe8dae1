#include "plugin/Velmo.h"

#include "dsp/Lanes.h"
#include "dsp/Saturate.h"

#include <atomic>
#include <cstdint>

namespace
{
constexpr auto kRelaxed = std::memory_order_relaxed;

constexpr double kKnobMin = 0.0;
constexpr double kKnobMax = 10.0;
constexpr double kHighBoostMin = 0.001, kHighBoostMax = 0.999;
constexpr double kHighAttenMin = 0.001, kHighAttenMax = 0.999;
constexpr double kLowBoostMin = 0.01, kLowBoostMax = 0.35;
constexpr double kLowAttenMin = 0.99, kLowAttenMax = 0.1; // reversed: more knob, less b
constexpr double kHighAttenPoleShift = 0.05;
constexpr double kGainFilterScale = 0.9;
constexpr double kSectionWidth = 1.0;

void FillMap(RangeMap& map, double value, double outMin, double outMax)
{
  map.mValue = value;
  map.mInMin = kKnobMin;
  map.mInMax = kKnobMax;
  map.mOutMin = outMin;
  map.mOutMax = outMax;
  map.Compute();
}

// One read of the drive per channel use, as each channel's saturator reads it.
Double2 ReadDrive(const std::atomic<double>& drive)
{
  const double left = drive.load(kRelaxed);
  const double right = drive.load(kRelaxed);
  return MakeDouble2(left, right);
}

// The four sections of one sub-sample, both channels in the lanes.
inline Double2 Equalise(StereoLowFilter& low, StereoHighBoostFilter& highBoost,
                        StereoHighAttenFilter& highAtten, StereoHighBoostFilter& gain, Double2 v)
{
  return gain.Process(highAtten.Process(highBoost.Process(low.Process(v))));
}
} // namespace

void Velmo::RunSignalChain(iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  // Block start, whatever the frame count: the four maps first, then the eight sections.
  FillMap(mHighBoostMap, mHighBoost.load(kRelaxed), kHighBoostMin, kHighBoostMax);
  FillMap(mHighAttenMap, mHighAtten.load(kRelaxed), kHighAttenMin, kHighAttenMax);
  FillMap(mLowBoostMap, mLowBoost.load(kRelaxed), kLowBoostMin, kLowBoostMax);
  FillMap(mLowAttenMap, mLowAtten.load(kRelaxed), kLowAttenMin, kLowAttenMax);

  // The sections run at twice the host rate.
  const double T = 2.0 * GetSampleRate();
  mLowFilters.SetCoefficients(T, mLowAttenMap.mResult, mLowBoostMap.mResult);
  mHighBoostFilters.SetCoefficients(T, mHighBoostMap.mResult, kSectionWidth);
  mGainFilters.SetCoefficients(T, kGainFilterScale * mGainFilterAmount.load(kRelaxed),
                               kSectionWidth);
  mHighAttenFilters.SetCoefficients(T, mHighAttenMap.mResult + kHighAttenPoleShift);

  // The recursive sections and the chain offset are worked on in local copies, which the
  // compiler can keep in registers (the output stores could otherwise alias them), and stored
  // back at the end of the block.
  StereoLowFilter low = mLowFilters;
  StereoHighBoostFilter highBoost = mHighBoostFilters;
  StereoHighAttenFilter highAtten = mHighAttenFilters;
  StereoHighBoostFilter gain = mGainFilters;
  double offset = mDenormalOffset;

  // An empty block touches no buffer.
  const double* inL = nFrames > 0 ? inputs[0] : nullptr;
  const double* inR = nFrames > 0 ? inputs[1] : nullptr;
  double* outL = nFrames > 0 ? outputs[0] : nullptr;
  double* outR = nFrames > 0 ? outputs[1] : nullptr;
  const Double2 zero = Broadcast<Double2>(0.0);

  for (int i = 0; i < nFrames; ++i)
  {
    const double rawL = inL[i];
    const double rawR = inR[i];
    offset = -offset;
    const Double2 o = Broadcast<Double2>(offset);
    const Double2 x = o + MakeDouble2(rawL, rawR);

    // Saturator, at the base rate or between the interpolating and anti-alias filters.
    Double2 s;
    const int32_t n = mOversamplingFactor.load(kRelaxed);
    if (n <= 0)
    {
      s = Saturate(x, ReadDrive(mDrive));
    }
    else if (n == 2)
    {
      Double2 u0;
      Double2 u1;
      mUpFilters.ProcessStuffedPair(x, u0, u1);
      const Double2 w0 = Saturate(u0 + u0, ReadDrive(mDrive));
      const Double2 w1 = Saturate(u1 + u1, ReadDrive(mDrive));
      s = mDownFilters.Process(w0);
      // The second sub-step's output is not used; its input still enters the history.
      mDownFilters.Push(w1);
    }
    else
    {
      s = zero;
      for (int j = 0; j < n; ++j)
      {
        const Double2 u = mUpFilters.Process(j == 0 ? x : zero);
        const Double2 w = Saturate(u + u, ReadDrive(mDrive));
        if (j == 0)
          s = mDownFilters.Process(w);
        else
          mDownFilters.Push(w);
      }
    }

    // Equaliser at twice the rate: the real sub-sample, then the stuffed zero.
    const Double2 e = Equalise(low, highBoost, highAtten, gain, s);
    const Double2 z = Equalise(low, highBoost, highAtten, gain, zero);
    const Double2 y = mDecimators.Process(e, z);

    if (mEngaged.load(kRelaxed) != 0)
    {
      const Double2 out = mOutputGain.load(kRelaxed) * y - o;
      outL[i] = out[0];
      outR[i] = out[1];
    }
    else
    {
      outL[i] = rawL;
      outR[i] = rawR;
    }
  }

  mDenormalOffset = offset;
  mLowFilters = low;
  mHighBoostFilters = highBoost;
  mHighAttenFilters = highAtten;
  mGainFilters = gain;

  // A NaN or infinity in the input would otherwise stay in the recursive sections for ever (and
  // in the halfband histories for up to 129 calls). Clearing any filter lane whose state is no
  // longer finite, once per block, lets the output recover as soon as the input is finite again;
  // finite input never triggers it.
  mLowFilters.ClearIfNotFinite();
  mHighBoostFilters.ClearIfNotFinite();
  mHighAttenFilters.ClearIfNotFinite();
  mGainFilters.ClearIfNotFinite();
  mUpFilters.ClearIfNotFinite();
  mDownFilters.ClearIfNotFinite();
  mDecimators.ClearIfNotFinite();

  // Latency report, only on a change.
  const int32_t wanted = mEngagedLatency.load(kRelaxed) * mEngaged.load(kRelaxed);
  if (wanted != GetLatency()) SetLatency(wanted);
}
