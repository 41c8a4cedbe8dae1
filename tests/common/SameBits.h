#pragma once
// Bit-for-bit comparison of doubles, for the results whose order of operations is fixed: a NaN
// equals only the same NaN, and -0.0 differs from +0.0.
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
  if (got.size() != want.size())
    return ::testing::AssertionFailure() << got.size() << " samples vs " << want.size();
  std::size_t first = got.size();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < got.size(); ++i)
  {
    if (testbits::Bits(got[i]) == testbits::Bits(want[i])) continue;
    if (differing++ == 0) first = i;
  }
  if (differing == 0) return ::testing::AssertionSuccess();
  ::testing::AssertionResult r = ::testing::AssertionFailure();
  r << differing << " of " << got.size() << " samples differ; the first is sample " << first
    << ": ";
  testbits::Describe(r, got[first], want[first]);
  return r;
}
