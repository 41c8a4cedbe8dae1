#pragma once
// The halfband objects as the tests look at them: one lane of a history, and a check that the
// chain's six halfband objects hold no state beyond what their start state and offsets give (a
// copy of them runs to the bit like new objects given the same offsets).
#include "dsp/ChainState.h"
#include "tests/common/RandomSignal.h"
#include "tests/common/SameBits.h"

#include <gtest/gtest.h>

#include <vector>

// One lane of a halfband object's history, newest first; a scalar object has lane 0 alone.
template <class F> std::vector<double> LaneHistory(const F& f, int lane = 0)
{
  std::vector<double> history(F::kTapCount);
  for (int k = 0; k < F::kTapCount; ++k)
    history[k] = GetLane(f.History(k), lane);
  return history;
}

// Copies of the chain's halfband objects.
struct HalfbandObjects
{
  explicit HalfbandObjects(const ChainState& chain)
      : up(chain.mUpFilters), down(chain.mDownFilters), decimators(chain.mDecimators)
  {
  }
  StereoHalfbandFilter up, down;
  StereoHalfbandDecimator decimators;
};

// The objects continue exactly as objects in their start state whose offsets stand where these
// stand: fed the same samples, they give the same outputs to the bit. This also sees state a
// reset must clear that the history places do not show.
inline ::testing::AssertionResult RunLikeClearedObjects(HalfbandObjects h)
{
  HalfbandObjects fresh = h;
  for (StereoHalfbandFilter* f : {&fresh.up, &fresh.down})
  {
    const Double2 offset = f->mDenormalOffset;
    *f = StereoHalfbandFilter();
    f->mDenormalOffset = offset;
  }
  fresh.decimators = StereoHalfbandDecimator();
  // The calls the block processing makes: the up filter on zero-stuffed pairs, the down filter
  // keeping the first output of each pair, the decimator on pairs.
  constexpr int kCalls = 300;
  NoiseSource noise(77);
  std::vector<Double2> x(kCalls), z(kCalls);
  noise.Fill(x);
  noise.Fill(z);
  const auto run = [&](HalfbandObjects& o)
  {
    std::vector<Double2> first(kCalls), second(kCalls), down(kCalls), out(kCalls);
    o.up.ProcessStuffedPairs(x.data(), first.data(), second.data(), kCalls);
    o.down.ProcessThenPush(first.data(), second.data(), down.data(), kCalls);
    for (int n = 0; n < kCalls; ++n)
      out[n] = o.decimators.Process(x[n], z[n]);
    std::vector<Double2> all = first;
    all.insert(all.end(), second.begin(), second.end());
    all.insert(all.end(), down.begin(), down.end());
    all.insert(all.end(), out.begin(), out.end());
    return all;
  };
  ::testing::AssertionResult same = SameBits(run(h), run(fresh));
  if (!same)
    same << " (the up filter's first and second outputs, the down filter's, the decimator's, "
         << kCalls << " each)";
  return same;
}
