#pragma once

#include "dsp/FoldedSums.h"
#include "dsp/Lanes.h"

#include <cassert>
#include <cstring>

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
  static constexpr int kTapCount = 65;
  static constexpr int kCentre = 32;
  static constexpr int kSideTapCount = 16;
  static constexpr double kCentreTap = 0.5;
  // kSideTaps[i - 1] is the value of the two taps at odd distance 2i - 1 from the centre.
  static constexpr double kSideTaps[kSideTapCount] = {
      0.316897, -0.101933, 0.056928, -0.036479, 0.0245,   -0.016631, 0.011189, -0.007364,
      0.00469,  -0.002862, 0.001653, -0.000891, 0.000438, -0.000189, 6.7e-05,  -1.6e-05};
  // Block calls work through this many frames at a time.
  static constexpr int kMaxBlock = 256;

  // The full impulse response, g[0] .. g[64].
  static constexpr double Tap(int k)
  {
    const int distance = k < kCentre ? kCentre - k : k - kCentre;
    if (distance == 0) return kCentreTap;
    if (distance % 2 == 0) return 0.0;
    return kSideTaps[(distance + 1) / 2 - 1];
  }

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
    for (int done = 0; done < count; done += kMaxBlock)
    {
      const int n = count - done < kMaxBlock ? count - done : kMaxBlock;
      Block(e + done, z + done, y + done, n);
    }
  }

  void Reset()
  {
    std::memset(mRuns, 0, sizeof mRuns);
    mSize[kE] = mSize[kZ] = kKeep;
  }

  // The value stored k places back: 0 is the latest z, 1 the latest e, 2 the z before, ...
  V History(int k) const
  {
    const int run = k % 2 == 0 ? kZ : kE;
    return Get(run, mSize[run] - 1 - k / 2);
  }

  // Clears the history of every lane that holds a NaN or infinity.
  void ClearIfNotFinite()
  {
    // Every value a window can still reach: the newest kKeep of each run.
    bool notFinite[kLanes] = {};
    for (int run = 0; run < 2; ++run)
    {
      bool found[kLanes];
      FindNotFinite<kLanes>(&mRuns[run][(mSize[run] - kKeep) * kLanes], kKeep, found);
      for (int lane = 0; lane < kLanes; ++lane)
        notFinite[lane] = notFinite[lane] || found[lane];
    }
    for (int lane = 0; lane < kLanes; ++lane)
    {
      if (notFinite[lane])
      {
        for (int run = 0; run < 2; ++run)
          for (int e = 0; e < kCapacity; ++e)
            mRuns[run][e * kLanes + lane] = 0.0;
      }
    }
  }

private:
  static constexpr int kLanes = kLaneCount<V>;

  static constexpr int kE = 0;
  static constexpr int kZ = 1;
  // Values of each run that the window reaches.
  static constexpr int kKeep = kCentre / 2 + 1 + 16;
  static constexpr int kCapacity = kKeep + kMaxBlock;

  struct SumOrder
  {
    double taps[kSideTapCount];
    constexpr SumOrder() : taps()
    {
      for (int q = 0; q < kSideTapCount; ++q)
        taps[q] = kSideTaps[kSideTapCount - 1 - q];
    }
  };
  static constexpr SumOrder kSumOrder{};

  // Process for at most kMaxBlock frames.
  void Block(const V* e, const V* z, V* y, int count)
  {
    assert(count >= 0 && count <= kMaxBlock);
    MakeRoom(count);
    const int e0 = mSize[kE];
    const int z0 = mSize[kZ];
    for (int i = 0; i < count; ++i)
    {
      Set(kE, e0 + i, e[i]);
      Set(kZ, z0 + i, z[i]);
    }
    mSize[kE] += count;
    mSize[kZ] += count;
    // Call i: odd places from z(i - 1) back, centre e(i - 16).
    double* flat = reinterpret_cast<double*>(y);
    const double* side = &mRuns[kZ][(z0 - 1) * kLanes];
    const double* centre = &mRuns[kE][(e0 - kCentre / 2) * kLanes];
    if (count * kLanes < 4)
      for (int f = 0; f < count * kLanes; ++f)
        flat[f] = FoldedSum<kSideTapCount, kLanes>(side + f, centre + f, kSumOrder.taps);
    else
      FoldedSums<kSideTapCount, kLanes>(side, centre, kSumOrder.taps, flat, count * kLanes);
    for (int i = 0; i < count; ++i)
      y[i] = 2.0 * y[i];
  }

  V Get(int run, int entry) const
  {
    V v;
    std::memcpy(&v, &mRuns[run][entry * kLanes], sizeof v);
    return v;
  }

  void Set(int run, int entry, V v) { std::memcpy(&mRuns[run][entry * kLanes], &v, sizeof v); }

  void MakeRoom(int entries)
  {
    for (int run = 0; run < 2; ++run)
    {
      if (mSize[run] + entries > kCapacity)
      {
        std::memmove(&mRuns[run][0], &mRuns[run][(mSize[run] - kKeep) * kLanes],
                     sizeof(double) * kKeep * kLanes);
        mSize[run] = kKeep;
      }
    }
  }

  // The e values and the z values, oldest first; mSize[run] entries are valid.
  double mRuns[2][kCapacity * kLanes];
  int mSize[2];
};

using HalfbandDecimator = BasicHalfbandDecimator<double>;
using StereoHalfbandDecimator = BasicHalfbandDecimator<Double2>;
