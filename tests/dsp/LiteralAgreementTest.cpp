// The optimised primitives against the literal transcription: bit for bit where the order of
// operations is fixed (halfband sums, map, saturator), within rounding for the sections, whose
// arithmetic is rearranged, and bit for bit again for their design coefficients. Stereo objects
// against scalar ones bit for bit.
#include "dsp/HalfbandDecimator.h"
#include "dsp/HalfbandFilter.h"
#include "dsp/HighAttenFilter.h"
#include "dsp/HighBoostFilter.h"
#include "dsp/LowFilter.h"
#include "dsp/RangeMap.h"
#include "dsp/Saturate.h"
#include "tests/common/HalfbandRunAlike.h"
#include "tests/common/RandomSignal.h"
#include "tests/common/SameBits.h"
#include "tests/reference/LiteralChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace
{

TEST(LiteralAgreement, RangeMapAndSaturate)
{
  std::mt19937 rng(1);
  std::uniform_real_distribution<double> knob(0.0, 10.0);
  NoiseSource signal(10, 30.0);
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
    const double x = signal();
    const double d = std::pow(10.0, (static_cast<int>(n % 11) - 5) / 4.0);
    ASSERT_TRUE(SameBits(Saturate(x, d), LiteralSaturate(x, d)));
  }
}

TEST(LiteralAgreement, HalfbandFilterBitForBit)
{
  // Zero-stuffed blocks as the chain runs the up filter, with stretches of plain calls.
  std::mt19937 rng(2);
  std::uniform_int_distribution<int> size(0, 100);
  NoiseSource noise(20, 2.0);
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
      x[i] = noise();
      xs[i] = MakeDouble2(x[i], i % 9 == 0 ? 0.0 : noise());
    }
    // What the literal filters give a call at a time: the left one is what the scalar filter
    // and the stereo left lane must give, the right one the stereo right lane.
    std::vector<double> lFirst(n), lSecond(n);
    std::vector<Double2> pairFirst(n), pairSecond(n);
    if (block % 10 < 8)
    {
      fast.ProcessStuffedPairs(x.data(), first.data(), second.data(), n);
      stereo.ProcessStuffedPairs(xs.data(), sFirst.data(), sSecond.data(), n);
      for (int i = 0; i < n; ++i)
      {
        lFirst[i] = literal[0].Process(x[i]);
        lSecond[i] = literal[0].Process(0.0);
        const double rFirst = literal[1].Process(xs[i][1]);
        pairFirst[i] = MakeDouble2(lFirst[i], rFirst);
        pairSecond[i] = MakeDouble2(lSecond[i], literal[1].Process(0.0));
      }
      ASSERT_TRUE(SameBits(std::span(first).first(n), lFirst)) << "block " << block << ", first";
      ASSERT_TRUE(SameBits(std::span(second).first(n), lSecond)) << "block " << block << ", second";
      ASSERT_TRUE(SameBits(std::span(sFirst).first(n), pairFirst))
          << "block " << block << ", stereo first";
      ASSERT_TRUE(SameBits(std::span(sSecond).first(n), pairSecond))
          << "block " << block << ", stereo second";
    }
    else
    {
      // Plain calls, one output each, kept where the first outputs go.
      for (int i = 0; i < n; ++i)
      {
        first[i] = fast.Process(x[i]);
        sFirst[i] = stereo.Process(xs[i]);
        lFirst[i] = literal[0].Process(x[i]);
        pairFirst[i] = MakeDouble2(lFirst[i], literal[1].Process(xs[i][1]));
      }
      ASSERT_TRUE(SameBits(std::span(first).first(n), lFirst)) << "block " << block << ", plain";
      ASSERT_TRUE(SameBits(std::span(sFirst).first(n), pairFirst))
          << "block " << block << ", stereo plain";
    }
  }
  ASSERT_TRUE(SameBits(LaneHistory(fast), literal[0].mHistory));
}

TEST(LiteralAgreement, HalfbandPushAdvancesLikeProcess)
{
  NoiseSource noise(3, 2.0);
  HalfbandFilter pushed;
  LiteralHalfbandFilter literal;
  pushed.mDenormalOffset = literal.mDenormalOffset = 1e-15;
  // The outputs of the even calls; the odd ones push.
  std::vector<double> out, literalOut;
  for (int n = 0; n < 600; ++n)
  {
    const double x = noise();
    if (n % 2 == 0)
    {
      out.push_back(pushed.Process(x));
      literalOut.push_back(literal.Process(x));
    }
    else
    {
      pushed.Push(x);
      literal.Process(x);
    }
  }
  EXPECT_TRUE(SameBits(out, literalOut));
  EXPECT_EQ(pushed.mDenormalOffset, literal.mDenormalOffset);
}

TEST(LiteralAgreement, HalfbandDecimatorBitForBit)
{
  NoiseSource noise(4, 2.0);
  HalfbandDecimator fast;
  StereoHalfbandDecimator stereo;
  LiteralHalfbandDecimator literal[2];
  constexpr int kCalls = 5000;
  std::vector<double> out(kCalls), literalLeft(kCalls);
  std::vector<Double2> stereoOut(kCalls), literalPair(kCalls);
  for (int n = 0; n < kCalls; ++n)
  {
    // Signed zeros and exact cancellations as well as plain values.
    const double e = n % 5 == 0 ? -0.0 : noise();
    const double z = n % 7 == 0 ? -0.0 : noise();
    const double e2 = n % 3 == 0 ? 0.0 : noise();
    const double z2 = -e2;
    literalLeft[n] = literal[0].Process(e, z);
    literalPair[n] = MakeDouble2(literalLeft[n], literal[1].Process(e2, z2));
    out[n] = fast.Process(e, z);
    stereoOut[n] = stereo.Process(MakeDouble2(e, e2), MakeDouble2(z, z2));
  }
  EXPECT_TRUE(SameBits(out, literalLeft));
  EXPECT_TRUE(SameBits(stereoOut, literalPair));
}

template <class Fast, class Stereo, class Literal, class Set>
void CheckSection(Set set, unsigned seed)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> knob(0.0, 1.0);
  NoiseSource signal(seed + 10);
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
    // The stereo object gives the scalar one's output in both lanes.
    std::vector<Double2> stereoOut(64), scalarPair(64);
    for (int i = 0; i < 64; ++i)
    {
      const double x = i % 2 == 0 ? signal() : 0.0;
      const double expected = literal.Process(x);
      const double y = fast.Process(x);
      ASSERT_NEAR(y, expected, 1e-10) << "block " << block << " sample " << i;
      stereoOut[i] = stereo.Process(MakeDouble2(x, x));
      scalarPair[i] = Broadcast<Double2>(y);
    }
    ASSERT_TRUE(SameBits(stereoOut, scalarPair)) << "block " << block;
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

// The design coefficients are the same formulas evaluated in the same order, so they must agree
// bit for bit: a wrong digit in any constant shows. Every section the chain runs, at the settings
// the knobs reach (extremes and points between) and at host rates from 8 kHz to 768 kHz.
struct CoefficientCase
{
  const char* section;
  double b; // b of the second-order sections, p of the high-atten section
  double c;
};

const CoefficientCase kCoefficientCases[] = {
    // Low: b is the mapped "Low Atten" (0.99 .. 0.1), c the mapped "Low Boost" (0.01 .. 0.35).
    {"low", 0.99, 0.01},
    {"low", 0.99, 0.35},
    {"low", 0.09999999999999998, 0.01},
    {"low", 0.09999999999999998, 0.35},
    {"low", 0.3, 0.2},
    {"low", 0.545, 0.18},
    {"low", 0.8, 0.06},
    // High boost: b is the mapped "High Boost", c is always 1.
    {"high boost", 0.001, 1.0},
    {"high boost", 0.999, 1.0},
    {"high boost", 0.7, 1.0},
    {"high boost", 0.25, 1.0},
    // High lift: the same type, b = 0.9 x the amount of the "Gain" step.
    {"high lift", 0.9 * 0.01, 1.0},
    {"high lift", 0.9 * 0.12, 1.0},
    {"high lift", 0.9 * 0.6, 1.0},
    // High atten: p is the mapped "High Atten" plus 0.05.
    {"high atten", 0.051000000000000004, 0.0},
    {"high atten", 1.049, 0.0},
    {"high atten", 0.3, 0.0},
    {"high atten", 0.77, 0.0},
};

const double kCoefficientRates[] = {8000.0, 44100.0, 48000.0, 96000.0, 192000.0, 768000.0};

template <class Fast, class Stereo, class Literal, class Set>
void ExpectSameCoefficients(const CoefficientCase& cc, double rate, Set set)
{
  Fast fast;
  Stereo stereo;
  Literal literal;
  set(fast, literal, stereo);
  const auto where = [&]
  {
    return std::string(cc.section) + " b/p " + std::to_string(cc.b) + " c " + std::to_string(cc.c) +
           " rate " + std::to_string(rate);
  };
  const struct
  {
    const char* name;
    double fast;
    double literal;
    double left;
    double right;
  } fields[] = {
      {"a0", fast.mA0, literal.mA0, stereo.mA0[0], stereo.mA0[1]},
      {"a1", fast.mA1, literal.mA1, stereo.mA1[0], stereo.mA1[1]},
      {"b0", fast.mB0, literal.mB0, stereo.mB0[0], stereo.mB0[1]},
      {"b1", fast.mB1, literal.mB1, stereo.mB1[0], stereo.mB1[1]},
  };
  for (const auto& f : fields)
  {
    EXPECT_TRUE(SameBits(f.fast, f.literal)) << f.name << ", " << where();
    EXPECT_TRUE(SameBits(f.left, f.literal)) << f.name << " left, " << where();
    EXPECT_TRUE(SameBits(f.right, f.literal)) << f.name << " right, " << where();
  }
  if constexpr (requires { literal.mB2; })
  {
    EXPECT_TRUE(SameBits(fast.mA2, literal.mA2)) << "a2, " << where();
    EXPECT_TRUE(SameBits(fast.mB2, literal.mB2)) << "b2, " << where();
    EXPECT_TRUE(SameBits(stereo.mA2[0], literal.mA2) && SameBits(stereo.mA2[1], literal.mA2))
        << "stereo a2, " << where();
    EXPECT_TRUE(SameBits(stereo.mB2[0], literal.mB2) && SameBits(stereo.mB2[1], literal.mB2))
        << "stereo b2, " << where();
  }
}

TEST(LiteralAgreement, CoefficientsAsDesigned)
{
  for (double rate : kCoefficientRates)
  {
    const double T = 2.0 * rate;
    for (const CoefficientCase& cc : kCoefficientCases)
    {
      const std::string section = cc.section;
      const auto second = [&](auto& a, auto& b, auto& s)
      {
        a.SetCoefficients(T, cc.b, cc.c);
        b.SetCoefficients(T, cc.b, cc.c);
        s.SetCoefficients(T, cc.b, cc.c);
      };
      if (section == "low")
        ExpectSameCoefficients<LowFilter, StereoLowFilter, LiteralLowFilter>(cc, rate, second);
      else if (section == "high atten")
        ExpectSameCoefficients<HighAttenFilter, StereoHighAttenFilter, LiteralHighAttenFilter>(
            cc, rate,
            [&](auto& a, auto& b, auto& s)
            {
              a.SetCoefficients(T, cc.b);
              b.SetCoefficients(T, cc.b);
              s.SetCoefficients(T, cc.b);
            });
      else
        ExpectSameCoefficients<HighBoostFilter, StereoHighBoostFilter, LiteralHighBoostFilter>(
            cc, rate, second);
    }
  }
}
} // namespace
