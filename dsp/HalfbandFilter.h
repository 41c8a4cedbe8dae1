#pragma once

#include "dsp/Lanes.h"

// 129-tap linear-phase halfband low-pass (group delay 64 samples), run at twice the host rate in
// front of and behind the saturator. Every call flips the filter's own anti-denormal offset, adds
// it to the input it stores and subtracts it from the output.
//
// The result is bit-identical to the plain form (shift the history, then add up
// (h[k] + h[128 - k]) * tap[k] for k = 0..63 from 0.0, then + h[64] * 0.5, then - offset) for
// finite input; only the bookkeeping is faster:
// - the history is a doubled ring buffer: each value is written twice, so the newest-first
//   window is always one contiguous run of 129 values and nothing is shifted;
// - the zero taps are skipped: a sum that starts at +0.0 can never become -0.0, so adding a
//   +/-0.0 product never changes it;
// - Push advances the state without forming a sum whose output nobody reads;
// - ProcessStuffedPair (input, then 0.0) notices when every odd place of the history holds the
//   same stored zero: then the first call's 32 products are the same constants every time and
//   their sum, formed once in the same order, is reused.
template <class V> class BasicHalfbandFilter
{
public:
  static constexpr int kTapCount = 129;
  static constexpr int kCentre = 64;
  static constexpr int kSideTapCount = 32;
  static constexpr double kCentreTap = 0.5;
  // kSideTaps[i - 1] is the value of the two taps at odd distance 2i - 1 from the centre; the taps
  // at even distance are zero.
  static constexpr double kSideTaps[kSideTapCount] = {
      0.317956, -0.105047, 0.061915, -0.043056, 0.032309, -0.025272, 0.020254, -0.01647,
      0.013505, -0.011119, 0.009163, -0.007542, 0.006187, -0.005051, 0.004099, -0.003301,
      0.002635, -0.002082, 0.001627, -0.001255, 0.000954, -0.000713, 0.000524, -0.000377,
      0.000264, -0.00018,  0.000118, -7.5e-05,  4.5e-05,  -2.5e-05,  1.2e-05,  -5e-06};

  // The full impulse response, h[0] .. h[128].
  static constexpr double Tap(int k)
  {
    const int distance = k < kCentre ? kCentre - k : k - kCentre;
    if (distance == 0) return kCentreTap;
    if (distance % 2 == 0) return 0.0;
    return kSideTaps[(distance + 1) / 2 - 1];
  }

  // The owner gives it the magnitude 1e-15 before the first call; every call reverses its sign.
  V mDenormalOffset{};

  V Process(V x)
  {
    const V o = FlipOffset();
    Store(x + o);
    mZeroRun = 0;
    return FoldedSum(Window()) - o;
  }

  // Advances the state exactly as Process does, without forming the output.
  void Push(V x)
  {
    const V o = FlipOffset();
    Store(x + o);
    mZeroRun = 0;
  }

  // Process(x) and then Process(0.0), with the same results, for a zero-stuffed stream.
  void ProcessStuffedPair(V x, V& first, V& second)
  {
    V o = FlipOffset();
    Store(x + o);
    const V* window = Window();
    if (mZeroRun >= kSideTapCount * 2)
      first = (mZeroSum + window[kCentre] * kCentreTap) - o;
    else
      first = FoldedSum(window) - o;

    o = FlipOffset();
    const V storedZero = Broadcast<V>(0.0) + o;
    Store(storedZero);
    second = FoldedSum(Window()) - o;
    TrackStoredZero(storedZero);
  }

  // Clears the history; the offset keeps its value and sign.
  void Reset()
  {
    for (V& v : mBuffer)
      v = V{};
    mZeroRun = 0;
  }

  // The value stored k calls ago (0 = the latest call), offset included.
  V History(int k) const { return Window()[k]; }

  // Clears the history of every lane that holds a NaN or infinity, so the filter recovers.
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
        mZeroRun = 0;
      }
    }
  }

private:
  V FlipOffset()
  {
    mDenormalOffset = -mDenormalOffset;
    return mDenormalOffset;
  }

  void Store(V v)
  {
    mNewest = mNewest == 0 ? kTapCount - 1 : mNewest - 1;
    mBuffer[mNewest] = v;
    mBuffer[mNewest + kTapCount] = v;
  }

  const V* Window() const { return mBuffer + mNewest; }

  // Folded sum over the non-zero taps in the fixed order k = 1, 3, ..., 63 (outermost tap first),
  // then the centre.
  static V FoldedSum(const V* h)
  {
    V s = Broadcast<V>(0.0);
#pragma GCC unroll 32
    for (int k = 1; k < kCentre; k += 2)
      s = s + (h[k] + h[kTapCount - 1 - k]) * kSideTaps[(kCentre - k + 1) / 2 - 1];
    return s + h[kCentre] * kCentreTap;
  }

  void TrackStoredZero(V storedZero)
  {
    bool same = true;
    for (int lane = 0; lane < kLaneCount<V>; ++lane)
      same = same && GetLane(storedZero, lane) == GetLane(mZeroValue, lane);
    if (same && mZeroRun > 0)
    {
      if (mZeroRun < kSideTapCount * 2) ++mZeroRun;
      return;
    }
    // A new stored zero: form the side-tap sum the first call would form over a history whose odd
    // places all hold it, with the same operations in the same order.
    mZeroValue = storedZero;
    mZeroRun = 1;
    V s = Broadcast<V>(0.0);
    for (int k = 1; k < kCentre; k += 2)
      s = s + (storedZero + storedZero) * kSideTaps[(kCentre - k + 1) / 2 - 1];
    mZeroSum = s;
  }

  V mBuffer[2 * kTapCount]{};
  int mNewest = 0;
  // Number of consecutive pairs (up to 64) whose second call stored mZeroValue; at 64 every odd
  // place seen by the next first call holds it.
  int mZeroRun = 0;
  V mZeroValue{};
  V mZeroSum{};
};

using HalfbandFilter = BasicHalfbandFilter<double>;
using StereoHalfbandFilter = BasicHalfbandFilter<Double2>;
