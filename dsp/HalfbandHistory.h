#pragma once

#include "dsp/FoldedSums.h"
#include "dsp/Lanes.h"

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

// The history of a halfband filter as two runs of stored values, oldest first, each with room to
// append kMaxBlock values before its newest kKeep (every value a sum can still reach) are moved
// back to the front. The side taps sit where one run's values stand and the centre where the
// other's do, so the sums of neighbouring calls read neighbouring values of a run.
template <class V, int kKeep, int kMaxBlock> class HalfbandHistory
{
public:
  static constexpr int kLanes = kLaneCount<V>;
  static constexpr int kCapacity = kKeep + kMaxBlock;

  // Every value 0.0, each run holding kKeep of them.
  void Clear()
  {
    std::memset(mRuns, 0, sizeof mRuns);
    mSize[0] = mSize[1] = kKeep;
  }

  // Number of values in a run; the newest stands at Size(run) - 1.
  int Size(int run) const { return mSize[run]; }

  V Get(int run, int entry) const
  {
    V v;
    std::memcpy(&v, &mRuns[run][entry * kLanes], sizeof v);
    return v;
  }

  void Set(int run, int entry, V v) { std::memcpy(&mRuns[run][entry * kLanes], &v, sizeof v); }

  // Appends one value to a run, making room first if it is full.
  void Append(int run, V v)
  {
    if (mSize[run] == kCapacity) MoveBack(run);
    Set(run, mSize[run], v);
    ++mSize[run];
  }

  // Room for `entries` more values in each run; Set them at Size(run) onwards, then Grow.
  void MakeRoom(int entries)
  {
    for (int run = 0; run < 2; ++run)
      if (mSize[run] + entries > kCapacity) MoveBack(run);
  }

  void Grow(int entries)
  {
    mSize[0] += entries;
    mSize[1] += entries;
  }

  // Folded sums for `count` consecutive calls: the first call's newest side value is entry
  // `side` of run `sideRun` and its centre value entry `centre` of run `centreRun`; each further
  // call reads one entry further on.
  template <int kSideTapCount>
  void Sums(const HalfbandTaps<kSideTapCount>& taps, int sideRun, int side, int centreRun,
            int centre, V* out, int count) const
  {
    double* flat = reinterpret_cast<double*>(out);
    const double* s = &mRuns[sideRun][side * kLanes];
    const double* c = &mRuns[centreRun][centre * kLanes];
    if (count * kLanes < 4)
      for (int f = 0; f < count * kLanes; ++f)
        flat[f] = FoldedSum<kSideTapCount, kLanes>(s + f, c + f, taps.sumOrder);
    else
      FoldedSums<kSideTapCount, kLanes>(s, c, taps.sumOrder, flat, count * kLanes);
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
  void MoveBack(int run)
  {
    std::memmove(&mRuns[run][0], &mRuns[run][(mSize[run] - kKeep) * kLanes],
                 sizeof(double) * kKeep * kLanes);
    mSize[run] = kKeep;
  }

  double mRuns[2][kCapacity * kLanes];
  int mSize[2];
};
