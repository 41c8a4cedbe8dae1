#pragma once

#include "dsp/FoldedSums.h"
#include "dsp/Lanes.h"

#include <cassert>
#include <cstring>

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
  // Block calls work through this many frames at a time.
  static constexpr int kMaxBlock = 256;

  // The full impulse response, h[0] .. h[128].
  static constexpr double Tap(int k)
  {
    const int distance = k < kCentre ? kCentre - k : k - kCentre;
    if (distance == 0) return kCentreTap;
    if (distance % 2 == 0) return 0.0;
    return kSideTaps[(distance + 1) / 2 - 1];
  }

  BasicHalfbandFilter() { Reset(); }

  // The owner gives it the magnitude 1e-15 before the first call; every call reverses its sign.
  V mDenormalOffset{};

  V Process(V x)
  {
    const V o = FlipOffset();
    Append(x + o);
    mZeroRun = 0;
    const int newest = mNext ^ 1;
    V s;
    SumAt(End(newest ^ 1) - 1, End(newest) - 1 - kCentre / 2, &s, 1);
    return s - o;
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
    for (int done = 0; done < count; done += kMaxBlock)
    {
      const int n = count - done < kMaxBlock ? count - done : kMaxBlock;
      StuffedPairs(x + done, first + done, second + done, n);
    }
  }

  // For each frame i: out[i] = Process(first[i]), then Push(second[i]).
  void ProcessThenPush(const V* first, const V* second, V* out, int count)
  {
    for (int done = 0; done < count; done += kMaxBlock)
    {
      const int n = count - done < kMaxBlock ? count - done : kMaxBlock;
      FirstThenPush(first + done, second + done, out + done, n);
    }
  }

  // Clears the history; the offset keeps its value and sign.
  void Reset()
  {
    std::memset(mRuns, 0, sizeof mRuns);
    mSize[0] = mSize[1] = kKeep;
    mNext = 0;
    mZeroRun = 0;
  }

  // The value stored k calls ago (0 = the latest call), offset included.
  V History(int k) const
  {
    const int newest = mNext ^ 1;
    const int run = k % 2 == 0 ? newest : newest ^ 1;
    return Get(run, End(run) - 1 - k / 2);
  }

  // Clears the history of every lane that holds a NaN or infinity, so the filter recovers.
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
        mZeroRun = 0;
      }
    }
  }

private:
  static constexpr int kLanes = kLaneCount<V>;

  // Values of one parity that the longest window reaches (65 at even places, 64 at odd ones).
  static constexpr int kKeep = kCentre / 2 + kSideTapCount + 1;
  static constexpr int kCapacity = kKeep + kMaxBlock;
  // Pairs after which every odd place of a first call holds the same stored zero.
  static constexpr int kSettledRun = 2 * kSideTapCount;

  // The side taps in summation order: outermost (k = 1) first.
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

  // ProcessStuffedPairs for at most kMaxBlock frames.
  void StuffedPairs(const V* x, V* first, V* second, int count)
  {
    assert(count >= 0 && count <= kMaxBlock);
    const int a = mNext;
    const int b = a ^ 1;
    MakeRoom(count);
    const int a0 = mSize[a];
    const int b0 = mSize[b];
    // Two flips per frame: every first call uses oA, every second call oB = -oA.
    const V oA = -mDenormalOffset;
    const V oB = mDenormalOffset;
    const V storedZero = Broadcast<V>(0.0) + oB;
    for (int i = 0; i < count; ++i)
    {
      Set(a, a0 + i, x[i] + oA);
      Set(b, b0 + i, storedZero);
    }
    mSize[a] += count;
    mSize[b] += count;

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
    if (settledFrom > 0) SumAt(b0 - 1, a0 - kCentre / 2, first, settledFrom, b, a);
    for (int i = 0; i < settledFrom; ++i)
      first[i] = first[i] - oA;
    for (int i = settledFrom; i < count; ++i)
      first[i] = (mZeroSum + Get(a, a0 + i - kCentre / 2) * kCentreTap) - oA;
    // Second calls: the odd places hold the first calls' values.
    SumAt(a0, b0 - kCentre / 2, second, count, a, b);
    for (int i = 0; i < count; ++i)
      second[i] = second[i] - oB;
  }

  // ProcessThenPush for at most kMaxBlock frames.
  void FirstThenPush(const V* first, const V* second, V* out, int count)
  {
    assert(count >= 0 && count <= kMaxBlock);
    const int a = mNext;
    const int b = a ^ 1;
    MakeRoom(count);
    const int a0 = mSize[a];
    const int b0 = mSize[b];
    const V oA = -mDenormalOffset;
    const V oB = mDenormalOffset;
    for (int i = 0; i < count; ++i)
    {
      Set(a, a0 + i, first[i] + oA);
      Set(b, b0 + i, second[i] + oB);
    }
    mSize[a] += count;
    mSize[b] += count;
    mZeroRun = 0;
    SumAt(b0 - 1, a0 - kCentre / 2, out, count, b, a);
    for (int i = 0; i < count; ++i)
      out[i] = out[i] - oA;
  }

  V FlipOffset()
  {
    mDenormalOffset = -mDenormalOffset;
    return mDenormalOffset;
  }

  int End(int run) const { return mSize[run]; }

  V Get(int run, int entry) const
  {
    V v;
    std::memcpy(&v, &mRuns[run][entry * kLanes], sizeof v);
    return v;
  }

  void Set(int run, int entry, V v) { std::memcpy(&mRuns[run][entry * kLanes], &v, sizeof v); }

  void MoveBack(int run)
  {
    std::memmove(&mRuns[run][0], &mRuns[run][(mSize[run] - kKeep) * kLanes],
                 sizeof(double) * kKeep * kLanes);
    mSize[run] = kKeep;
  }

  void MakeRoom(int entries)
  {
    for (int run = 0; run < 2; ++run)
      if (mSize[run] + entries > kCapacity) MoveBack(run);
  }

  void Append(V v)
  {
    if (mSize[mNext] == kCapacity) MoveBack(mNext);
    Set(mNext, mSize[mNext], v);
    ++mSize[mNext];
    mNext ^= 1;
  }

  // Sums for `count` consecutive calls of the same parity: the first call's newest odd-place
  // value is entry `side` of run `sideRun`, its centre value entry `centre` of run `centreRun`.
  void SumAt(int side, int centre, V* out, int count, int sideRun, int centreRun) const
  {
    double* flat = reinterpret_cast<double*>(out);
    const double* s = &mRuns[sideRun][side * kLanes];
    const double* c = &mRuns[centreRun][centre * kLanes];
    if (count * kLanes < 4)
      for (int f = 0; f < count * kLanes; ++f)
        flat[f] = FoldedSum<kSideTapCount, kLanes>(s + f, c + f, kSumOrder.taps);
    else
      FoldedSums<kSideTapCount, kLanes>(s, c, kSumOrder.taps, flat, count * kLanes);
  }

  // The latest call's sum (Process).
  void SumAt(int side, int centre, V* out, int count) const
  {
    const int newest = mNext ^ 1;
    SumAt(side, centre, out, count, newest ^ 1, newest);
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
      s = s + (storedZero + storedZero) * kSumOrder.taps[q];
    return s;
  }

  // Two runs of stored values, oldest first; mSize[run] entries are valid. mNext is the run the
  // next call stores into.
  double mRuns[2][kCapacity * kLanes];
  int mSize[2];
  int mNext;
  // Number of consecutive stuffed pairs (up to 64) whose second call stored mZeroValue; at 64
  // every odd place seen by the next first call holds it.
  int mZeroRun;
  V mZeroValue{};
  V mZeroSum{};
};

using HalfbandFilter = BasicHalfbandFilter<double>;
using StereoHalfbandFilter = BasicHalfbandFilter<Double2>;
