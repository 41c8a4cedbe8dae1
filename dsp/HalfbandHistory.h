#pragma once

#include "dsp/FoldedSums.h"
#include "dsp/Lanes.h"

#include <cassert>
#include <cstring>

// What the two halfband types share: the taps of a halfband response and a history kept as two
// time-ordered runs of stored values.
//
// A halfband response has the centre tap 0.5, zeros at every even distance from the centre and
// the side tap side[i - 1] at each odd distance 2i - 1, on both sides.
template <int kSideTapCount> struct HalfbandTaps
{
  static constexpr int kCentre = 2 * kSideTapCount;
  static constexpr int kTapCount = 2 * kCentre + 1;
  static constexpr double kCentreTap = 0.5;
  // Places of the centre's parity in the window (the even ones); the odd places are one fewer.
  static constexpr int kEvenPlaceCount = kCentre + 1;
  // In a run of every other stored value, the window's centre stands this many values before
  // its newest.
  static constexpr int kCentreBack = kCentre / 2;

  // The side taps in summation order: outermost first.
  double sumOrder[kSideTapCount];

  constexpr explicit HalfbandTaps(const double (&side)[kSideTapCount]) : sumOrder()
  {
    for (int q = 0; q < kSideTapCount; ++q)
      sumOrder[q] = side[kSideTapCount - 1 - q];
  }

  // Tap k of the full response, k = 0 .. kTapCount - 1.
  static constexpr double Tap(const double (&side)[kSideTapCount], int k)
  {
    const int distance = k < kCentre ? kCentre - k : k - kCentre;
    if (distance == 0) return kCentreTap;
    if (distance % 2 == 0) return 0.0;
    return side[(distance + 1) / 2 - 1];
  }
};

// Runs piece(start, n) over [0, count) in consecutive pieces of n <= kMaxBlock frames, for block
// forms whose history takes at most kMaxBlock pairs at once.
template <int kMaxBlock, class Piece> inline void ForEachBlock(int count, Piece&& piece)
{
  for (int start = 0; start < count; start += kMaxBlock)
    piece(start, count - start < kMaxBlock ? count - start : kMaxBlock);
}

// The history of a halfband filter as two runs of stored values, oldest first, each with room to
// append kMaxBlock values before its newest kKeep (the window's places of one parity) are moved
// back to the front. The side taps sit where one run's values stand and the centre where the
// other's do, so the sums of neighbouring calls read neighbouring values of a run.
//
// The block forms store values in pairs, the first of each pair in one run and the second in the
// other, and form the sums of the calls that stored them.
template <class V, int kSideTapCount, int kMaxBlock> class HalfbandHistory
{
public:
  using Taps = HalfbandTaps<kSideTapCount>;
  static constexpr int kLanes = kLaneCount<V>;
  static constexpr int kKeep = Taps::kEvenPlaceCount;
  static constexpr int kCapacity = kKeep + kMaxBlock;

  // Where AppendPairs stored a stretch of pairs: pair i's first value is entry first + i of run
  // firstRun, its second value entry second + i of the other run.
  struct Pairs
  {
    int firstRun;
    int first;
    int second;
  };

  // Every value 0.0, each run holding kKeep of them.
  void Clear()
  {
    std::memset(mRuns, 0, sizeof mRuns);
    mSize[0] = mSize[1] = kKeep;
  }

  V Get(int run, int entry) const
  {
    V v;
    std::memcpy(&v, &mRuns[run][entry * kLanes], sizeof v);
    return v;
  }

  // The value stored k places back, when the newest value stands in run newestRun: 0 is that
  // value, 1 the other run's newest, 2 the value before the newest, ...
  V Back(int newestRun, int k) const
  {
    const int run = k % 2 == 0 ? newestRun : newestRun ^ 1;
    return Get(run, mSize[run] - 1 - k / 2);
  }

  // Appends one value to a run, making room first if it is full.
  void Append(int run, V v)
  {
    if (mSize[run] == kCapacity) MoveBack(run);
    Set(run, mSize[run], v);
    ++mSize[run];
  }

  // Appends `count` pairs, at most kMaxBlock: for pair i, firstValue(i) to run firstRun and
  // secondValue(i) to the other run. Makes room first where a run is full.
  template <class FirstValue, class SecondValue>
  Pairs AppendPairs(int firstRun, int count, FirstValue&& firstValue, SecondValue&& secondValue)
  {
    assert(count >= 0 && count <= kMaxBlock);
    const int secondRun = firstRun ^ 1;
    for (int run = 0; run < 2; ++run)
      if (mSize[run] + count > kCapacity) MoveBack(run);
    const Pairs pairs{firstRun, mSize[firstRun], mSize[secondRun]};
    for (int i = 0; i < count; ++i)
    {
      Set(firstRun, pairs.first + i, firstValue(i));
      Set(secondRun, pairs.second + i, secondValue(i));
    }
    mSize[0] += count;
    mSize[1] += count;
    return pairs;
  }

  // The sum of the call whose stored value is the newest, which stands in run newestRun.
  V NewestSum(const Taps& taps, int newestRun) const
  {
    const int otherRun = newestRun ^ 1;
    V s;
    Sums(taps, otherRun, mSize[otherRun] - 1, newestRun, mSize[newestRun] - 1 - Taps::kCentreBack,
         &s, 1);
    return s;
  }

  // The sums of the calls that stored the first values of the first `count` pairs: each call's
  // odd places end at the second value of the pair before.
  void FirstSums(const Taps& taps, const Pairs& pairs, V* out, int count) const
  {
    Sums(taps, pairs.firstRun ^ 1, pairs.second - 1, pairs.firstRun,
         pairs.first - Taps::kCentreBack, out, count);
  }

  // The sums of the calls that stored the second values of the first `count` pairs: each call's
  // odd places end at the first value of its own pair.
  void SecondSums(const Taps& taps, const Pairs& pairs, V* out, int count) const
  {
    Sums(taps, pairs.firstRun, pairs.first, pairs.firstRun ^ 1, pairs.second - Taps::kCentreBack,
         out, count);
  }

  // Clears every lane that holds a NaN or an infinity among the values a sum can still reach;
  // true if it cleared any.
  bool ClearIfNotFinite()
  {
    bool notFinite[kLanes] = {};
    for (int run = 0; run < 2; ++run)
    {
      bool found[kLanes];
      FindNotFinite<kLanes>(&mRuns[run][(mSize[run] - kKeep) * kLanes], kKeep, found);
      for (int lane = 0; lane < kLanes; ++lane)
        notFinite[lane] = notFinite[lane] || found[lane];
    }
    bool cleared = false;
    for (int lane = 0; lane < kLanes; ++lane)
    {
      if (!notFinite[lane]) continue;
      for (int run = 0; run < 2; ++run)
        for (int e = 0; e < kCapacity; ++e)
          mRuns[run][e * kLanes + lane] = 0.0;
      cleared = true;
    }
    return cleared;
  }

private:
  // Fewer outputs than this (doubles, all lanes) take the scalar form, not the vector one.
  static constexpr int kFewestVectorOutputs = 4;

  void Set(int run, int entry, V v) { std::memcpy(&mRuns[run][entry * kLanes], &v, sizeof v); }

  // Folded sums for `count` consecutive calls: the first call's newest side value is entry
  // `side` of run `sideRun` and its centre value entry `centre` of run `centreRun`; each further
  // call reads one entry further on.
  void Sums(const Taps& taps, int sideRun, int side, int centreRun, int centre, V* out,
            int count) const
  {
    double* flat = reinterpret_cast<double*>(out);
    const double* s = &mRuns[sideRun][side * kLanes];
    const double* c = &mRuns[centreRun][centre * kLanes];
    if (count * kLanes < kFewestVectorOutputs)
      for (int f = 0; f < count * kLanes; ++f)
        flat[f] = FoldedSum<kSideTapCount, kLanes>(s + f, c + f, taps.sumOrder);
    else
      FoldedSums<kSideTapCount, kLanes>(s, c, taps.sumOrder, flat, count * kLanes);
  }

  void MoveBack(int run)
  {
    std::memmove(&mRuns[run][0], &mRuns[run][(mSize[run] - kKeep) * kLanes],
                 sizeof(double) * kKeep * kLanes);
    mSize[run] = kKeep;
  }

  double mRuns[2][kCapacity * kLanes];
  int mSize[2];
};
