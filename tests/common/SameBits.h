#pragma once
// Bit-for-bit comparison of doubles, for the results whose order of operations is fixed: a NaN
// equals only the same NaN, and -0.0 differs from +0.0.
#include "dsp/Lanes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>

namespace testbits
{
inline std::uint64_t Bits(double x)
{
  return std::bit_cast<std::uint64_t>(x);
}

inline void Describe(::testing::AssertionResult& r, double got, double want)
{
  char text[96];
  std::snprintf(text, sizeof text, "%.17g (0x%016llx) vs %.17g (0x%016llx)", got,
                static_cast<unsigned long long>(Bits(got)), want,
                static_cast<unsigned long long>(Bits(want)));
  r << text;
}

// Runs of plain samples or of lane pairs; a pair differs when either lane does.
template <class V>
::testing::AssertionResult SameRuns(std::span<const V> got, std::span<const V> want)
{
  constexpr int kLanes = kLaneCount<V>;
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " samples vs " << want.size();
  std::size_t first = got.size();
  int firstLane = 0;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < got.size(); ++i)
  {
    for (int lane = 0; lane < kLanes; ++lane)
    {
      if (Bits(GetLane(got[i], lane)) == Bits(GetLane(want[i], lane))) continue;
      if (differing++ == 0)
      {
        first = i;
        firstLane = lane;
      }
      break;
    }
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  ::testing::AssertionResult r = ::testing::AssertionFailure();
  r << differing << " of " << got.size() << " samples differ; the first is sample " << first;
  if (kLanes > 1) r << " lane " << firstLane;
  r << ": ";
  Describe(r, GetLane(got[first], firstLane), GetLane(want[first], firstLane));
  return r;
}
} // namespace testbits

inline ::testing::AssertionResult SameBits(double got, double want)
{
  if (testbits::Bits(got) == testbits::Bits(want)) return ::testing::AssertionSuccess();
  ::testing::AssertionResult r = ::testing::AssertionFailure();
  testbits::Describe(r, got, want);
  return r;
}

// Two runs of samples: the same length and every sample the same bits. A failure names the first
// differing sample and how many differ.
inline ::testing::AssertionResult SameBits(std::span<const double> got,
                                           std::span<const double> want)
{
  return testbits::SameRuns(got, want);
}

// The same for runs of stereo pairs, both lanes; a failure names the lane too.
inline ::testing::AssertionResult SameBits(std::span<const Double2> got,
                                           std::span<const Double2> want)
{
  return testbits::SameRuns(got, want);
}
