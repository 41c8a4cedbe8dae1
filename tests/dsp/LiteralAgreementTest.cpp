// The optimised primitives against the literal transcription: bit for bit where the order of
// operations is fixed (halfband sums, map, saturator), within rounding for the sections, whose
// arithmetic is rearranged. Stereo objects against scalar ones bit for bit.
#include "dsp/HalfbandDecimator.h"
#include "dsp/HalfbandFilter.h"
#include "dsp/HighAttenFilter.h"
#include "dsp/HighBoostFilter.h"
#include "dsp/LowFilter.h"
#include "dsp/RangeMap.h"
#include "dsp/Saturate.h"
#include "tests/reference/LiteralChain.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

namespace
{
::testing::AssertionResult SameBits(double a, double b)
{
  if (std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << a << " vs " << b;
}

TEST(LiteralAgreement, RangeMapAndSaturate)
{
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> knob(0.0, 10.0);
  std::uniform_real_distribution<double> signal(-30.0, 30.0);
  const double outs[][2] = {{0.001, 0.999}, {0.01, 0.35}, {0.99, 0.1}};
  for (int n = 0; n < 10000; ++n)
  {
    const double v = knob(rng);
    for (const auto& o : outs)
    {
      RangeMap m{v, 0.0, 10.0, o[0], o[1], 0.0};
      LiteralRangeMap l{v, 0.0, 10.0, o[0], o[1], 0.0};
      m.Compute();
      l.Compute();
      ASSERT_TRUE(SameBits(m.mResult, l.mResult));
    }
    const double x = signal(rng);
    const double d = std::pow(10.0, (static_cast<int>(n % 11) - 5) / 4.0);
    ASSERT_TRUE(SameBits(Saturate(x, d), LiteralSaturate(x, d)));
  }
}

TEST(LiteralAgreement, HalfbandFilterBitForBit)
{
  // Zero-stuffed blocks as the chain runs the up filter, with stretches of plain calls.
  std::mt19937 rng(2);
  std::uniform_real_distribution<double> dist(-2.0, 2.0);
  std::uniform_int_distribution<int> size(0, 100);
  HalfbandFilter fast;
  StereoHalfbandFilter stereo;
  LiteralHalfbandFilter literal[2];
  fast.mDenormalOffset = literal[0].mDenormalOffset = literal[1].mDenormalOffset = 1e-15;
  stereo.mDenormalOffset = Broadcast<Double2>(1e-15);
  std::vector<double> x(100), first(100), second(100);
  std::vector<Double2> xs(100), sFirst(100), sSecond(100);
  for (int block = 0; block < 300; ++block)
  {
    const int n = size(rng);
    for (int i = 0; i < n; ++i)
    {
      x[i] = dist(rng);
      xs[i] = MakeDouble2(x[i], i % 9 == 0 ? 0.0 : dist(rng));
    }
    if (block % 10 < 8)
    {
      fast.ProcessStuffedPairs(x.data(), first.data(), second.data(), n);
      stereo.ProcessStuffedPairs(xs.data(), sFirst.data(), sSecond.data(), n);
      for (int i = 0; i < n; ++i)
      {
        const double lFirst = literal[0].Process(x[i]);
        const double lSecond = literal[0].Process(0.0);
        const double rFirst = literal[1].Process(xs[i][1]);
        const double rSecond = literal[1].Process(0.0);
        ASSERT_TRUE(SameBits(first[i], lFirst)) << block << " " << i;
        ASSERT_TRUE(SameBits(second[i], lSecond)) << block << " " << i;
        ASSERT_TRUE(SameBits(sFirst[i][0], lFirst)) << block << " " << i;
        ASSERT_TRUE(SameBits(sSecond[i][0], lSecond)) << block << " " << i;
        ASSERT_TRUE(SameBits(sFirst[i][1], rFirst)) << block << " " << i;
        ASSERT_TRUE(SameBits(sSecond[i][1], rSecond)) << block << " " << i;
      }
    }
    else
    {
      for (int i = 0; i < n; ++i)
      {
        const double lOut = literal[0].Process(x[i]);
        ASSERT_TRUE(SameBits(fast.Process(x[i]), lOut)) << block << " " << i;
        const Double2 y = stereo.Process(xs[i]);
        ASSERT_TRUE(SameBits(y[0], lOut)) << block << " " << i;
        ASSERT_TRUE(SameBits(y[1], literal[1].Process(xs[i][1]))) << block << " " << i;
      }
    }
  }
  for (int k = 0; k < HalfbandFilter::kTapCount; ++k)
    ASSERT_TRUE(SameBits(fast.History(k), literal[0].mHistory[k])) << k;
}

TEST(LiteralAgreement, HalfbandPushAdvancesLikeProcess)
{
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> dist(-2.0, 2.0);
  HalfbandFilter pushed;
  LiteralHalfbandFilter literal;
  pushed.mDenormalOffset = literal.mDenormalOffset = 1e-15;
  for (int n = 0; n < 600; ++n)
  {
    const double x = dist(rng);
    if (n % 2 == 0)
      ASSERT_TRUE(SameBits(pushed.Process(x), literal.Process(x))) << n;
    else
    {
      pushed.Push(x);
      literal.Process(x);
    }
  }
  EXPECT_EQ(pushed.mDenormalOffset, literal.mDenormalOffset);
}

TEST(LiteralAgreement, HalfbandDecimatorBitForBit)
{
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> dist(-2.0, 2.0);
  HalfbandDecimator fast;
  StereoHalfbandDecimator stereo;
  LiteralHalfbandDecimator literal[2];
  for (int n = 0; n < 5000; ++n)
  {
    // Signed zeros and exact cancellations as well as plain values.
    const double e = n % 5 == 0 ? -0.0 : dist(rng);
    const double z = n % 7 == 0 ? -0.0 : dist(rng);
    const double e2 = n % 3 == 0 ? 0.0 : dist(rng);
    const double z2 = -e2;
    const double l = literal[0].Process(e, z);
    const double r = literal[1].Process(e2, z2);
    ASSERT_TRUE(SameBits(fast.Process(e, z), l)) << n;
    const Double2 y = stereo.Process(MakeDouble2(e, e2), MakeDouble2(z, z2));
    ASSERT_TRUE(SameBits(y[0], l)) << n;
    ASSERT_TRUE(SameBits(y[1], r)) << n;
  }
}

template <class Fast, class Stereo, class Literal, class Set>
void CheckSection(Set set, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> knob(0.0, 1.0);
  std::uniform_real_distribution<double> signal(-1.0, 1.0);
  Fast fast;
  Stereo stereo;
  Literal literal;
  for (int block = 0; block < 200; ++block)
  {
    const double T = 2.0 * (block % 2 == 0 ? 48000.0 : 44100.0 * (1 + block % 4));
    const double u = knob(rng);
    const double v = knob(rng);
    set(fast, T, u, v);
    set(stereo, T, u, v);
    set(literal, T, u, v);
    for (int i = 0; i < 64; ++i)
    {
      const double x = i % 2 == 0 ? signal(rng) : 0.0;
      const double expected = literal.Process(x);
      const double y = fast.Process(x);
      ASSERT_NEAR(y, expected, 1e-10) << "block " << block << " sample " << i;
      const Double2 ys = stereo.Process(MakeDouble2(x, x));
      ASSERT_TRUE(SameBits(ys[0], y));
      ASSERT_TRUE(SameBits(ys[1], y));
    }
  }
}

TEST(LiteralAgreement, SectionsWithinRounding)
{
  CheckSection<LowFilter, StereoLowFilter, LiteralLowFilter>(
      [](auto& s, double T, double u, double v)
      { s.SetCoefficients(T, 0.99 - 0.89 * u, 0.01 + 0.34 * v); },
      5);
  CheckSection<HighBoostFilter, StereoHighBoostFilter, LiteralHighBoostFilter>(
      [](auto& s, double T, double u, double) { s.SetCoefficients(T, 0.001 + 0.998 * u, 1.0); }, 6);
  CheckSection<HighAttenFilter, StereoHighAttenFilter, LiteralHighAttenFilter>(
      [](auto& s, double T, double u, double) { s.SetCoefficients(T, 0.051 + 0.998 * u); }, 7);
}

TEST(LiteralAgreement, CoefficientsAsDesigned)
{
  LowFilter low;
  LiteralLowFilter lowLiteral;
  low.SetCoefficients(96000.0, 0.3, 0.2);
  lowLiteral.SetCoefficients(96000.0, 0.3, 0.2);
  HighBoostFilter boost;
  LiteralHighBoostFilter boostLiteral;
  boost.SetCoefficients(96000.0, 0.7, 1.0);
  boostLiteral.SetCoefficients(96000.0, 0.7, 1.0);
  const double pairs[][2] = {
      {low.mA0, lowLiteral.mA0},     {low.mA1, lowLiteral.mA1},     {low.mA2, lowLiteral.mA2},
      {low.mB0, lowLiteral.mB0},     {low.mB1, lowLiteral.mB1},     {low.mB2, lowLiteral.mB2},
      {boost.mA0, boostLiteral.mA0}, {boost.mA1, boostLiteral.mA1}, {boost.mA2, boostLiteral.mA2},
      {boost.mB0, boostLiteral.mB0}, {boost.mB1, boostLiteral.mB1}, {boost.mB2, boostLiteral.mB2}};
  for (const auto& p : pairs)
    EXPECT_NEAR(p[0], p[1], 1e-14 * std::abs(p[1]));
}
} // namespace
