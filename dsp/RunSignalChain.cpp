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
// Samples per stage-by-stage pass; the stack holds a few arrays of this length.
constexpr int kChunk = 64;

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

// The saturator stage of one sample for any factor: n sub-steps, the input in the first and
// zeros in the others; the first down-filter output is the result.
Double2 SaturateSample(StereoHalfbandFilter& up, StereoHalfbandFilter& down,
                       const std::atomic<double>& drive, Double2 x, int32_t n)
{
  if (n <= 0) return Saturate(x, ReadDrive(drive));
  const Double2 zero = Broadcast<Double2>(0.0);
  Double2 s = zero;
  for (int j = 0; j < n; ++j)
  {
    const Double2 u = up.Process(j == 0 ? x : zero);
    const Double2 w = Saturate(u + u, ReadDrive(drive));
    if (j == 0)
      s = down.Process(w);
    else
      down.Push(w);
  }
  return s;
}

// Clears every lane of every filter whose state holds a NaN or an infinity.
void ClearNotFinite(Velmo& v)
{
  v.mLowFilters.ClearIfNotFinite();
  v.mHighBoostFilters.ClearIfNotFinite();
  v.mHighAttenFilters.ClearIfNotFinite();
  v.mGainFilters.ClearIfNotFinite();
  v.mUpFilters.ClearIfNotFinite();
  v.mDownFilters.ClearIfNotFinite();
  v.mDecimators.ClearIfNotFinite();
}

// The per-sample work of a block, after the coefficient updates.
void RunFrames(Velmo& v, iplug::sample** inputs, iplug::sample** outputs, int nFrames)
{
  if (nFrames <= 0) return;

  // The recursive sections run on copies of their state that the compiler can keep in registers
  // (the output stores could otherwise alias them), stored back unchanged at the end of the block.
  auto low = v.mLowFilters.BeginRun();
  auto highBoost = v.mHighBoostFilters.BeginRun();
  auto highAtten = v.mHighAttenFilters.BeginRun();
  auto gain = v.mGainFilters.BeginRun();
  double offset = v.mDenormalOffset;

  // The block is worked through in chunks, one stage at a time over each chunk. The filters are
  // independent objects, so running a stage for several samples before the next stage changes
  // no result; it keeps the tanh calls out of the filter loops and lets the halfband sums of
  // neighbouring samples share vector registers. Each member read once per sample is still read
  // once per sample, in sample order; reads of different members were never ordered against
  // each other.
  Double2 x[kChunk];
  Double2 o[kChunk];
  Double2 a[kChunk];
  Double2 b[kChunk];
  Double2 s[kChunk];
  int32_t factor[kChunk];

  for (int start = 0; start < nFrames; start += kChunk)
  {
    const int count = nFrames - start < kChunk ? nFrames - start : kChunk;
    const double* inL = inputs[0] + start;
    const double* inR = inputs[1] + start;
    double* outL = outputs[0] + start;
    double* outR = outputs[1] + start;

    // Offset, and the oversampling factor as each sample reads it.
    bool uniform = true;
    for (int i = 0; i < count; ++i)
    {
      offset = -offset;
      o[i] = Broadcast<Double2>(offset);
      x[i] = o[i] + MakeDouble2(inL[i], inR[i]);
      factor[i] = v.mOversamplingFactor.load(kRelaxed);
      uniform = uniform && factor[i] == factor[0];
    }

    // Saturator, at the base rate or between the interpolating and anti-alias filters.
    if (uniform && factor[0] <= 0)
    {
      for (int i = 0; i < count; ++i)
        s[i] = Saturate(x[i], ReadDrive(v.mDrive));
    }
    else if (uniform && factor[0] == 2)
    {
      v.mUpFilters.ProcessStuffedPairs(x, a, b, count);
      for (int i = 0; i < count; ++i)
      {
        a[i] = Saturate(a[i] + a[i], ReadDrive(v.mDrive));
        b[i] = Saturate(b[i] + b[i], ReadDrive(v.mDrive));
      }
      // The second sub-step's output is not used; its input still enters the history.
      v.mDownFilters.ProcessThenPush(a, b, s, count);
    }
    else
    {
      // The factor changed within the chunk: sample by sample.
      for (int i = 0; i < count; ++i)
        s[i] = SaturateSample(v.mUpFilters, v.mDownFilters, v.mDrive, x[i], factor[i]);
    }

    // Equaliser at twice the rate (the real sub-sample, then the stuffed zero), decimation.
    for (int i = 0; i < count; ++i)
    {
      a[i] = gain.Step(highAtten.Step(highBoost.Step(low.Step(s[i]))));
      b[i] = gain.Step(highAtten.Step(highBoost.Step(low.StepZero())));
    }
    v.mDecimators.Process(a, b, s, count);

    // A NaN or infinity that reached a recursive section would stay in it for ever. Any such
    // value ends in the sections' state, so a clean state at the end of a chunk means nothing is
    // left to clear: finite input never goes further than this test. Otherwise the lanes that
    // hold one are cleared in every filter, so the output is finite again within a chunk of the
    // last bad value leaving the halfband histories, whatever the host's block size. The offsets
    // are not state of this kind and keep their signs.
    const Double2 notFinite =
        low.NonFinite() + highBoost.NonFinite() + highAtten.NonFinite() + gain.NonFinite();
    if (notFinite[0] != 0.0 || notFinite[1] != 0.0) [[unlikely]]
    {
      v.mLowFilters.EndRun(low);
      v.mHighBoostFilters.EndRun(highBoost);
      v.mHighAttenFilters.EndRun(highAtten);
      v.mGainFilters.EndRun(gain);
      ClearNotFinite(v);
      low = v.mLowFilters.BeginRun();
      highBoost = v.mHighBoostFilters.BeginRun();
      highAtten = v.mHighAttenFilters.BeginRun();
      gain = v.mGainFilters.BeginRun();
    }

    // Output gain and engage switch.
    for (int i = 0; i < count; ++i)
    {
      const double rawL = inL[i];
      const double rawR = inR[i];
      if (v.mEngaged.load(kRelaxed) != 0)
      {
        const Double2 out = v.mOutputGain.load(kRelaxed) * s[i] - o[i];
        outL[i] = out[0];
        outR[i] = out[1];
      }
      else
      {
        outL[i] = rawL;
        outR[i] = rawR;
      }
    }
  }

  v.mDenormalOffset = offset;
  v.mLowFilters.EndRun(low);
  v.mHighBoostFilters.EndRun(highBoost);
  v.mHighAttenFilters.EndRun(highAtten);
  v.mGainFilters.EndRun(gain);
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

  RunFrames(*this, inputs, outputs, nFrames);

  // Latency report, only on a change.
  const int32_t wanted = mEngagedLatency.load(kRelaxed) * mEngaged.load(kRelaxed);
  if (wanted != GetLatency()) SetLatency(wanted);
}
