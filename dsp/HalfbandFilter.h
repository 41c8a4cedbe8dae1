#pragma once

#include "dsp/HalfbandHistory.h"
#include "dsp/Lanes.h"

// 129-tap linear-phase halfband low-pass (group delay 64 samples), run at twice the host rate in
// front of and behind the saturator. Every call flips the filter's own anti-denormal offset, adds
// it to the input it stores and subtracts it from the output.
//
// The result is bit-identical to the plain form (shift the history, then add up
// (h[k] + h[128 - k]) * tap[k] for k = 0..63 from 0.0, then + h[64] * 0.5, then - offset) for
// finite input; only the bookkeeping is faster:
// - the zero taps are skipped: a sum that starts at +0.0 can never become -0.0, so adding a
//   +/-0.0 product never changes it;
// - the history is kept as two time-ordered runs, one for the values stored by every other call
//   (the places of one parity) and one for the rest, with room to append a whole block before
//   the newest values are moved back to the front. The non-zero side taps all sit at odd places,
//   so the sums of neighbouring calls of the same parity read neighbouring values, and the
//   block forms compute many of them at once in vector lanes (FoldedSums);
// - Push advances the state without forming a sum whose output nobody reads;
// - the zero-stuffed form notices when every odd place of the first call's history holds the
//   same stored zero: its 32 products are then the same every time and their sum, formed once in
//   the same order, is reused.
template <class V> class BasicHalfbandFilter
{
public:
  static constexpr int kSideTapCount = 32;
  // kSideTaps[i - 1] is the value of the two taps at odd distance 2i - 1 from the centre; the taps
  // at even distance are zero.
  static constexpr double kSideTaps[kSideTapCount] = {
      0.317956, -0.105047, 0.061915, -0.043056, 0.032309, -0.025272, 0.020254, -0.01647,
      0.013505, -0.011119, 0.009163, -0.007542, 0.006187, -0.005051, 0.004099, -0.003301,
      0.002635, -0.002082, 0.001627, -0.001255, 0.000954, -0.000713, 0.000524, -0.000377,
      0.000264, -0.00018,  0.000118, -7.5e-05,  4.5e-05,  -2.5e-05,  1.2e-05,  -5e-06};
  using Taps = HalfbandTaps<kSideTapCount>;
  static constexpr int kTapCount = Taps::kTapCount;
  static constexpr int kCentre = Taps::kCentre;
  // Its delay in calls: the centre of the response.
  static constexpr int kGroupDelay = kCentre;
  // Block calls work through this many frames at a time.
  static constexpr int kMaxBlock = 256;

  // The full impulse response, h[0] .. h[128].
  static constexpr double Tap(int k) { return Taps::Tap(kSideTaps, k); }

  BasicHalfbandFilter() { Reset(); }

  // The owner gives it the magnitude 1e-15 before the first call; every call reverses its sign.
  V mDenormalOffset{};

  V Process(V x)
  {
    const V o = FlipOffset();
    Append(x + o);
    mZeroRun = 0;
    return mHistory.NewestSum(kTaps, mNext ^ 1) - o;
  }

  // Advances the state exactly as Process does, without forming the output.
  void Push(V x)
  {
    const V o = FlipOffset();
    Append(x + o);
    mZeroRun = 0;
  }

  // For each frame i: first[i] = Process(x[i]), then second[i] = Process(0.0).
  void ProcessStuffedPairs(const V* x, V* first, V* second, int count)
  {
    ForEachBlock<kMaxBlock>(count, [&](int start, int n)
                            { StuffedPairs(x + start, first + start, second + start, n); });
  }

  // For each frame i: out[i] = Process(first[i]), then Push(second[i]).
  void ProcessThenPush(const V* first, const V* second, V* out, int count)
  {
    ForEachBlock<kMaxBlock>(count, [&](int start, int n)
                            { FirstThenPush(first + start, second + start, out + start, n); });
  }

  // Clears the history; the offset keeps its value and sign.
  void Reset()
  {
    mHistory.Clear();
    mNext = 0;
    mZeroRun = 0;
  }

  // The value stored k calls ago (0 = the latest call), offset included.
  V History(int k) const { return mHistory.Back(mNext ^ 1, k); }

  // Clears the history of every lane that holds a NaN or infinity, so the filter recovers.
  void ClearIfNotFinite()
  {
    if (mHistory.ClearIfNotFinite()) mZeroRun = 0;
  }

private:
  static constexpr int kLanes = kLaneCount<V>;
  static constexpr Taps kTaps{kSideTaps};

  // Pairs after which every odd place of a first call holds the same stored zero.
  static constexpr int kSettledRun = 2 * kSideTapCount;

  // ProcessStuffedPairs for at most kMaxBlock frames.
  void StuffedPairs(const V* x, V* first, V* second, int count)
  {
    // Two flips per frame: every first call uses oA, every second call oB = -oA.
    const V oA = -mDenormalOffset;
    const V oB = mDenormalOffset;
    const V storedZero = Broadcast<V>(0.0) + oB;
    const auto pairs = mHistory.AppendPairs(
        mNext, count, [&](int i) { return x[i] + oA; }, [&](int) { return storedZero; });

    // The first call of frame i sees the stored zeros of the frames before it at its odd places.
    // Once 64 pairs in a row have stored the same zero, the side-tap sum over them is known.
    int run = mZeroRun;
    if (count > 0 && (run == 0 || !SameLanes(storedZero, mZeroValue)))
    {
      run = 0;
      mZeroValue = storedZero;
      mZeroSum = StoredZeroSum(storedZero);
    }
    const int settledFrom = kSettledRun - run < count ? kSettledRun - run : count;
    mZeroRun = run + count < kSettledRun ? run + count : kSettledRun;

    // First calls before that: odd places from the other run, up to the frame before.
    if (settledFrom > 0) mHistory.FirstSums(kTaps, pairs, first, settledFrom);
    for (int i = 0; i < settledFrom; ++i)
      first[i] = first[i] - oA;
    for (int i = settledFrom; i < count; ++i)
    {
      const V centre = mHistory.Get(pairs.firstRun, pairs.first + i - Taps::kCentreBack);
      first[i] = (mZeroSum + centre * Taps::kCentreTap) - oA;
    }
    // Second calls: the odd places hold the first calls' values.
    mHistory.SecondSums(kTaps, pairs, second, count);
    for (int i = 0; i < count; ++i)
      second[i] = second[i] - oB;
  }

  // ProcessThenPush for at most kMaxBlock frames.
  void FirstThenPush(const V* first, const V* second, V* out, int count)
  {
    const V oA = -mDenormalOffset;
    const V oB = mDenormalOffset;
    const auto pairs = mHistory.AppendPairs(
        mNext, count, [&](int i) { return first[i] + oA; }, [&](int i) { return second[i] + oB; });
    mZeroRun = 0;
    mHistory.FirstSums(kTaps, pairs, out, count);
    for (int i = 0; i < count; ++i)
      out[i] = out[i] - oA;
  }

  V FlipOffset()
  {
    mDenormalOffset = -mDenormalOffset;
    return mDenormalOffset;
  }

  void Append(V v)
  {
    mHistory.Append(mNext, v);
    mNext ^= 1;
  }

  static bool SameLanes(V a, V b)
  {
    bool same = true;
    for (int lane = 0; lane < kLanes; ++lane)
      same = same && GetLane(a, lane) == GetLane(b, lane);
    return same;
  }

  // The side-tap sum a first call forms over a history whose odd places all hold this stored
  // zero, with the same operations in the same order.
  static V StoredZeroSum(V storedZero)
  {
    V s = Broadcast<V>(0.0);
    for (int q = 0; q < kSideTapCount; ++q)
      s = s + (storedZero + storedZero) * kTaps.sumOrder[q];
    return s;
  }

  // The values stored by the calls of one parity in one run, the rest in the other. mNext is the
  // run the next call stores into.
  HalfbandHistory<V, kSideTapCount, kMaxBlock> mHistory;
  int mNext;
  // Number of consecutive stuffed pairs (up to 64) whose second call stored mZeroValue; at 64
  // every odd place seen by the next first call holds it.
  int mZeroRun;
  V mZeroValue{};
  V mZeroSum{};
};

using HalfbandFilter = BasicHalfbandFilter<double>;
using StereoHalfbandFilter = BasicHalfbandFilter<Double2>;
