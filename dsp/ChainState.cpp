#include "dsp/ChainState.h"

#include "dsp/Saturate.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cstdint>

namespace
{
constexpr auto kRelaxed = std::memory_order_relaxed;

constexpr double kOffsetMagnitude = 1e-15;
constexpr double kKnobMin = 0.0;
constexpr double kKnobMax = 10.0;
constexpr double kHighBoostMin = 0.001, kHighBoostMax = 0.999;
constexpr double kHighAttenMin = 0.001, kHighAttenMax = 0.999;
constexpr double kLowBoostMin = 0.01, kLowBoostMax = 0.35;
constexpr double kLowAttenMin = 0.99, kLowAttenMax = 0.1; // reversed: more knob, less b
// Samples per stage-by-stage pass, and the stream's chunk for the non-finite check; the stack
// holds a few arrays of this length.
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

// The saturator at the base rate.
void SaturateAtBaseRate(const std::atomic<double>& drive, const Double2* shifted,
                        Double2* saturated, int count)
{
  for (int i = 0; i < count; ++i)
    saturated[i] = Saturate(shifted[i], ReadDrive(drive));
}

} // namespace

ChainState::ChainState() : mDenormalOffset(kOffsetMagnitude), mChunkFrames(0), mChunkInputProbe{}
{
  // The equaliser sections start at zero from their own constructors.
  for (StereoHalfbandFilter* filter : {&mUpFilters, &mDownFilters})
  {
    filter->mDenormalOffset = Broadcast<Double2>(kOffsetMagnitude);
    filter->Reset();
  }
  mDecimators.Reset();
}

int32_t ChainState::WantedLatency() const
{
  return mEngagedLatency.load(kRelaxed) * mEngaged.load(kRelaxed);
}

void ChainState::ProcessChainBlock(const double* const* inputs, double* const* outputs, int nFrames,
                                   double sampleRate)
{
  // Block start, whatever the frame count: the four maps first, then the eight sections.
  FillMap(mHighBoostMap, mHighBoost.load(kRelaxed), kHighBoostMin, kHighBoostMax);
  FillMap(mHighAttenMap, mHighAtten.load(kRelaxed), kHighAttenMin, kHighAttenMax);
  FillMap(mLowBoostMap, mLowBoost.load(kRelaxed), kLowBoostMin, kLowBoostMax);
  FillMap(mLowAttenMap, mLowAtten.load(kRelaxed), kLowAttenMin, kLowAttenMax);

  // The sections run at twice the host rate.
  StereoEqualiser::SetCoefficients(kTwiceRate * sampleRate,
                                   {.lowAtten = mLowAttenMap.mResult,
                                    .lowBoost = mLowBoostMap.mResult,
                                    .highBoost = mHighBoostMap.mResult,
                                    .highAtten = mHighAttenMap.mResult,
                                    .gainFilterAmount = mGainFilterAmount.load(kRelaxed)});

  RunFrames(inputs, outputs, nFrames);
}

// The per-sample work of a block, after the coefficient updates.
void ChainState::RunFrames(const double* const* inputs, double* const* outputs, int nFrames)
{
  if (nFrames <= 0) return;

  // The recursive sections run on copies of their state that the compiler can keep in registers
  // (the output stores could otherwise alias them), stored back unchanged at the end of the block.
  StereoEqualiser::Run equaliser = StereoEqualiser::BeginRun();
  double offset = mDenormalOffset;

  // The block is worked through in chunks, one stage at a time over each chunk. The filters are
  // independent objects, so running a stage for several samples before the next stage changes
  // no result; it keeps the tanh calls out of the filter loops and lets the halfband sums of
  // neighbouring samples share vector registers. Each member read once per sample is still read
  // once per sample, in sample order; reads of different members were never ordered against
  // each other.
  Double2 offsets[kChunk];
  Double2 shifted[kChunk];
  int32_t factor[kChunk];
  Double2 saturated[kChunk];
  Double2 equalisedReal[kChunk];
  Double2 equalisedZero[kChunk];
  Double2 decimated[kChunk];

  // Each pass ends where the block or the stream's current chunk ends, whichever comes first.
  for (int start = 0, count = 0; start < nFrames; start += count)
  {
    count = std::min(nFrames - start, kChunk - mChunkFrames);
    const double* inL = inputs[0] + start;
    const double* inR = inputs[1] + start;
    double* outL = outputs[0] + start;
    double* outR = outputs[1] + start;

    // Offset, and the oversampling factor as each sample reads it.
    Double2 inputProbe = mChunkInputProbe;
    for (int i = 0; i < count; ++i)
    {
      offset = -offset;
      offsets[i] = Broadcast<Double2>(offset);
      shifted[i] = offsets[i] + MakeDouble2(inL[i], inR[i]);
      inputProbe = inputProbe + NonFiniteProbe(shifted[i]);
      factor[i] = mOversamplingFactor.load(kRelaxed);
    }

    RunSaturatorStage(shifted, factor, saturated, count);

    // Equaliser at twice the rate (the real sub-sample, then the stuffed zero), decimation.
    for (int i = 0; i < count; ++i)
    {
      equalisedReal[i] = equaliser.Step(saturated[i]);
      equalisedZero[i] = equaliser.StepZero();
    }
    mDecimators.Process(equalisedReal, equalisedZero, decimated, count);

    // A NaN or infinity would stay in a recursive section for ever, and in a halfband history
    // for its length. At the end of each chunk of the stream, unless the chunk's input and the
    // sections' state are clean (finite input never goes further than this test), the lanes that
    // hold one are cleared in every filter: from the next chunk on the output is finite again.
    // The offsets are not state of this kind and keep their signs.
    mChunkFrames += count;
    mChunkInputProbe = inputProbe;
    if (mChunkFrames == kChunk)
    {
      const Double2 notFinite = inputProbe + equaliser.NonFinite();
      if (notFinite[0] != 0.0 || notFinite[1] != 0.0) [[unlikely]]
      {
        StereoEqualiser::EndRun(equaliser);
        ClearIfNotFinite();
        equaliser = StereoEqualiser::BeginRun();
      }
      mChunkFrames = 0;
      mChunkInputProbe = Double2{};
    }

    // Output gain and engage switch.
    for (int i = 0; i < count; ++i)
    {
      const double rawL = inL[i];
      const double rawR = inR[i];
      if (mEngaged.load(kRelaxed) != 0)
      {
        const Double2 out = mOutputGain.load(kRelaxed) * decimated[i] - offsets[i];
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

  mDenormalOffset = offset;
  StereoEqualiser::EndRun(equaliser);
}

void ChainState::RunSaturatorStage(const Double2* shifted, const int32_t* factor,
                                   Double2* saturated, int count)
{
  // The factor is 0 (off) or kTwiceRate (on). Where it changes inside the run, each stretch of
  // one factor takes the path of that factor, so the result is the same as sample by sample.
  for (int begin = 0; begin < count;)
  {
    int end = begin + 1;
    while (end < count && factor[end] == factor[begin])
      ++end;
    assert(factor[begin] == 0 || factor[begin] == kTwiceRate);
    if (factor[begin] <= 0)
      SaturateAtBaseRate(mDrive, shifted + begin, saturated + begin, end - begin);
    else
      SaturateOversampled(shifted + begin, saturated + begin, end - begin);
    begin = end;
  }
}

// The saturator at twice the rate between the interpolating and anti-alias filters: per sample
// a sub-step with the sample and one with a stuffed zero; the first sub-step's down-filter output
// is the result.
void ChainState::SaturateOversampled(const Double2* shifted, Double2* saturated, int count)
{
  assert(count <= kChunk);
  Double2 interpolatedFirst[kChunk];
  Double2 interpolatedSecond[kChunk];
  Double2 saturatedFirst[kChunk];
  Double2 saturatedSecond[kChunk];
  mUpFilters.ProcessStuffedPairs(shifted, interpolatedFirst, interpolatedSecond, count);
  for (int i = 0; i < count; ++i)
  {
    saturatedFirst[i] = Saturate(interpolatedFirst[i] + interpolatedFirst[i], ReadDrive(mDrive));
    saturatedSecond[i] = Saturate(interpolatedSecond[i] + interpolatedSecond[i], ReadDrive(mDrive));
  }
  // The second sub-step's output is not used; its input still enters the history.
  mDownFilters.ProcessThenPush(saturatedFirst, saturatedSecond, saturated, count);
}

void ChainState::ClearIfNotFinite()
{
  StereoEqualiser::ClearIfNotFinite();
  mUpFilters.ClearIfNotFinite();
  mDownFilters.ClearIfNotFinite();
  mDecimators.ClearIfNotFinite();
}
