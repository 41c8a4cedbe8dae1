#pragma once

#include "dsp/HalfbandHistory.h"
#include "dsp/Lanes.h"

// 65-tap linear-phase halfband low-pass (group delay 32 twice-rate samples, 16 at the base rate)
// that turns the equaliser's twice-rate stream back into the base rate. Each call takes the
// output for the real sub-sample e and for the stuffed zero z that follows it; its sum covers the
// history up to e, and z first counts in the next call.
//
// Bit-identical to the plain form (shift, add up (h[k] + h[64 - k]) * tap[k] for k = 0..31 from
// 0.0, + h[32] * 0.5, times 2) for finite input. The zero taps are skipped (a sum that starts at
// +0.0 never becomes -0.0, so a +/-0.0 product changes nothing), and since the non-zero side taps
// meet only z values and the centre only an e value, the history is kept as two time-ordered
// runs, e values and z values, with room to append a whole block: the sums of neighbouring calls
// then read neighbouring values and are formed many at once (FoldedSums).
template <class V> class BasicHalfbandDecimator
{
public:
  static constexpr int kSideTapCount = 16;
  // kSideTaps[i - 1] is the value of the two taps at odd distance 2i - 1 from the centre.
  static constexpr double kSideTaps[kSideTapCount] = {
      0.316897, -0.101933, 0.056928, -0.036479, 0.0245,   -0.016631, 0.011189, -0.007364,
      0.00469,  -0.002862, 0.001653, -0.000891, 0.000438, -0.000189, 6.7e-05,  -1.6e-05};
  using Taps = HalfbandTaps<kSideTapCount>;
  static constexpr int kTapCount = Taps::kTapCount;
  static constexpr int kCentre = Taps::kCentre;
  // Its delay in twice-rate samples: the centre of the response.
  static constexpr int kGroupDelay = kCentre;
  // Block calls work through this many frames at a time.
  static constexpr int kMaxBlock = 256;

  // The full impulse response, g[0] .. g[64].
  static constexpr double Tap(int k) { return Taps::Tap(kSideTaps, k); }

  BasicHalfbandDecimator() { Reset(); }

  V Process(V e, V z)
  {
    V y;
    Process(&e, &z, &y, 1);
    return y;
  }

  // y[i] = Process(e[i], z[i]) for each frame in turn.
  void Process(const V* e, const V* z, V* y, int count)
  {
    ForEachBlock<kMaxBlock>(count,
                            [&](int start, int n) { Block(e + start, z + start, y + start, n); });
  }

  void Reset() { mHistory.Clear(); }

  // The value stored k places back: 0 is the latest z, 1 the latest e, 2 the z before, ...
  V History(int k) const { return mHistory.Back(kZ, k); }

  // Clears the history of every lane that holds a NaN or infinity.
  void ClearIfNotFinite() { mHistory.ClearIfNotFinite(); }

private:
  static constexpr Taps kTaps{kSideTaps};
  static constexpr int kE = 0;
  static constexpr int kZ = 1;
  // Makes up for the stuffed zeros, which carry no signal.
  static constexpr double kStuffingGain = 2.0;

  // Process for at most kMaxBlock frames.
  void Block(const V* e, const V* z, V* y, int count)
  {
    const auto pairs = mHistory.AppendPairs(
        kE, count, [&](int i) { return e[i]; }, [&](int i) { return z[i]; });
    // Call i: odd places from z(i - 1) back, centre e(i - 16).
    mHistory.FirstSums(kTaps, pairs, y, count);
    for (int i = 0; i < count; ++i)
      y[i] = kStuffingGain * y[i];
  }

  // The e values and the z values.
  HalfbandHistory<V, kSideTapCount, kMaxBlock> mHistory;
};

using HalfbandDecimator = BasicHalfbandDecimator<double>;
using StereoHalfbandDecimator = BasicHalfbandDecimator<Double2>;
