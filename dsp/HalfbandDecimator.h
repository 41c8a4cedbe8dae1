#pragma once

#include "dsp/Lanes.h"

// 65-tap linear-phase halfband low-pass (group delay 32 twice-rate samples, 16 at the base rate)
// that turns the equaliser's twice-rate stream back into the base rate. Each call takes the
// output for the real sub-sample e and for the stuffed zero z that follows it; its sum covers the
// history up to e, and z first counts in the next call.
//
// Bit-identical to the plain form (shift, add up (h[k] + h[64 - k]) * tap[k] for k = 0..31 from
// 0.0, + h[32] * 0.5, times 2) for finite input: doubled ring buffer instead of shifting, zero
// taps skipped (a sum that starts at +0.0 never becomes -0.0, so a +/-0.0 product changes nothing).
template <class V> class BasicHalfbandDecimator
{
public:
  static constexpr int kTapCount = 65;
  static constexpr int kCentre = 32;
  static constexpr int kSideTapCount = 16;
  static constexpr double kCentreTap = 0.5;
  // kSideTaps[i - 1] is the value of the two taps at odd distance 2i - 1 from the centre.
  static constexpr double kSideTaps[kSideTapCount] = {
      0.316897, -0.101933, 0.056928, -0.036479, 0.0245,   -0.016631, 0.011189, -0.007364,
      0.00469,  -0.002862, 0.001653, -0.000891, 0.000438, -0.000189, 6.7e-05,  -1.6e-05};

  // The full impulse response, g[0] .. g[64].
  static constexpr double Tap(int k)
  {
    const int distance = k < kCentre ? kCentre - k : k - kCentre;
    if (distance == 0) return kCentreTap;
    if (distance % 2 == 0) return 0.0;
    return kSideTaps[(distance + 1) / 2 - 1];
  }

  V Process(V e, V z)
  {
    Store(e);
    const V* h = Window();
    V s = Broadcast<V>(0.0);
#pragma GCC unroll 16
    for (int k = 1; k < kCentre; k += 2)
      s = s + (h[k] + h[kTapCount - 1 - k]) * kSideTaps[(kCentre - k + 1) / 2 - 1];
    s = s + h[kCentre] * kCentreTap;
    Store(z);
    return 2.0 * s;
  }

  void Reset()
  {
    for (V& v : mBuffer)
      v = V{};
  }

  // The value stored k places back (0 = the latest z).
  V History(int k) const
  {
    return Window()[k];
  }

  // Clears the history of every lane that holds a NaN or infinity.
  void ClearIfNotFinite()
  {
    const V* window = Window();
    V probe{};
    for (int k = 0; k < kTapCount; ++k)
      probe = probe + NonFiniteProbe(window[k]);
    for (int lane = 0; lane < kLaneCount<V>; ++lane)
    {
      if (GetLane(probe, lane) != 0.0)
      {
        for (V& v : mBuffer)
          SetLane(v, lane, 0.0);
      }
    }
  }

private:
  void Store(V v)
  {
    mNewest = mNewest == 0 ? kTapCount - 1 : mNewest - 1;
    mBuffer[mNewest] = v;
    mBuffer[mNewest + kTapCount] = v;
  }

  const V* Window() const
  {
    return mBuffer + mNewest;
  }

  V mBuffer[2 * kTapCount]{};
  int mNewest = 0;
};

using HalfbandDecimator = BasicHalfbandDecimator<double>;
using StereoHalfbandDecimator = BasicHalfbandDecimator<Double2>;
