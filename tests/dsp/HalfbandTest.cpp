#include "dsp/HalfbandDecimator.h"
#include "dsp/HalfbandFilter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace
{
// Gain of a tap set at f, as a fraction of the filter's own rate.
template <class Taps> double Gain(Taps tap, int count, double f)
{
  std::complex<double> sum;
  for (int k = 0; k < count; ++k)
    sum += tap(k) * std::polar(1.0, -2.0 * std::numbers::pi * f * k);
  return std::abs(sum);
}

struct TapSet
{
  const char* name;
  double (*tap)(int);
  int count;
  double stopbandDb;
};

const TapSet kTapSets[] = {
    {"HalfbandFilter", [](int k) { return HalfbandFilter::Tap(k); }, 129, -101.0},
    {"HalfbandDecimator", [](int k) { return HalfbandDecimator::Tap(k); }, 65, -95.0},
};

TEST(HalfbandTaps, Properties)
{
  for (const TapSet& set : kTapSets)
  {
    const int centre = set.count / 2;
    EXPECT_EQ(set.tap(centre), 0.5) << set.name;
    double sideSum = 0.0;
    for (int d = 1; d <= centre; ++d)
    {
      EXPECT_EQ(set.tap(centre - d), set.tap(centre + d)) << set.name << " distance " << d;
      if (d % 2 == 0)
      {
        EXPECT_EQ(set.tap(centre + d), 0.0) << set.name << " distance " << d;
        continue;
      }
      const bool positive = (d / 2) % 2 == 0; // distance 1 positive, 3 negative, ...
      EXPECT_EQ(set.tap(centre + d) > 0.0, positive) << set.name << " distance " << d;
      sideSum += set.tap(centre + d);
    }
    EXPECT_NEAR(sideSum, 0.249997, 1e-12) << set.name;
    EXPECT_NEAR(Gain(set.tap, set.count, 0.0), 0.999994, 1e-12) << set.name;
    EXPECT_NEAR(Gain(set.tap, set.count, 0.5), 6e-06, 1e-12) << set.name;
    EXPECT_NEAR(Gain(set.tap, set.count, 0.25), 0.5, 1e-12) << set.name;
    for (double f = 0.0; f <= 0.2; f += 0.001)
      EXPECT_LT(std::abs(20.0 * std::log10(Gain(set.tap, set.count, f))), 0.00015)
          << set.name << " at " << f;
    for (double f = 0.3; f <= 0.5; f += 0.001)
      EXPECT_LT(20.0 * std::log10(Gain(set.tap, set.count, f)), set.stopbandDb)
          << set.name << " at " << f;
  }
}

TEST(HalfbandFilter, OffsetOnSilence)
{
  HalfbandFilter f;
  f.mDenormalOffset = 1e-15;
  f.Reset();
  EXPECT_EQ(f.Process(0.0), 1e-15);
  EXPECT_EQ(f.mDenormalOffset, -1e-15);
  double last = 0.0;
  for (int call = 1; call < 400; ++call)
  {
    const double y = f.Process(0.0);
    EXPECT_EQ(std::signbit(y), !std::signbit(f.mDenormalOffset)) << "call " << call;
    EXPECT_EQ(f.mDenormalOffset, call % 2 == 0 ? -1e-15 : 1e-15) << "call " << call;
    last = y;
  }
  // 400 calls: the last used +1e-15.
  EXPECT_NEAR(last, -9.99994e-16, 1e-27);
}

TEST(HalfbandFilter, ResetKeepsTheOffsetSign)
{
  HalfbandFilter f;
  f.mDenormalOffset = 1e-15;
  f.Reset();
  f.Process(0.25);
  f.Reset();
  EXPECT_EQ(f.mDenormalOffset, -1e-15);
  for (int k = 0; k < HalfbandFilter::kTapCount; ++k)
    ASSERT_EQ(f.History(k), 0.0);
  EXPECT_EQ(f.Process(0.0), -1e-15);
  EXPECT_EQ(f.History(0), 1e-15);
}

// Output of a filter for the input sequence, less the output for silence: the offset terms aside.
std::vector<double> FilterResponse(const std::vector<double>& input)
{
  HalfbandFilter signal;
  HalfbandFilter silence;
  signal.mDenormalOffset = silence.mDenormalOffset = 1e-15;
  std::vector<double> out;
  for (double x : input)
    out.push_back(signal.Process(x) - silence.Process(0.0));
  return out;
}

TEST(HalfbandFilter, ImpulseResponse)
{
  std::vector<double> input(300, 0.0);
  input[0] = 1.0;
  const std::vector<double> y = FilterResponse(input);
  EXPECT_NEAR(y[0], 0.0, 1e-15);
  EXPECT_NEAR(y[1], -5e-06, 1e-15);
  EXPECT_NEAR(y[64], 0.5, 1e-15);
  double sum = 0.0;
  for (int n = 0; n < 300; ++n)
  {
    sum += y[n];
    if (n <= 128)
      EXPECT_NEAR(y[n], y[128 - n], 1e-15) << "call " << n;
    else
      EXPECT_NEAR(y[n], 0.0, 1e-15) << "call " << n;
  }
  EXPECT_NEAR(sum, 0.999994, 1e-12);
}

TEST(HalfbandFilter, SettledLevels)
{
  std::vector<double> constant(400, 1.0);
  EXPECT_NEAR(FilterResponse(constant).back(), 0.999994, 1e-12);
  std::vector<double> stuffed(400, 0.0);
  for (std::size_t n = 0; n < stuffed.size(); n += 2)
    stuffed[n] = 1.0;
  const std::vector<double> y = FilterResponse(stuffed);
  EXPECT_NEAR(y[398], 0.5, 1e-12);
  EXPECT_NEAR(y[399], 0.499994, 1e-12);
}

TEST(HalfbandFilter, UpAndDownTogetherDelayBy64BaseSamples)
{
  // Two calls per base sample (input, then 0), the up output doubled, the first down output kept.
  auto run = [](double impulse)
  {
    HalfbandFilter up;
    HalfbandFilter down;
    up.mDenormalOffset = down.mDenormalOffset = 1e-15;
    std::vector<double> out;
    for (int n = 0; n < 200; ++n)
    {
      const double u0 = up.Process(n == 0 ? impulse : 0.0);
      out.push_back(down.Process(2 * u0));
      down.Process(2 * up.Process(0.0));
    }
    return out;
  };
  const std::vector<double> signal = run(1.0);
  const std::vector<double> silence = run(0.0);
  for (int n = 0; n < 200; ++n)
  {
    const double y = signal[n] - silence[n];
    if (n == 64)
      EXPECT_NEAR(y, 0.982952, 1e-6);
    else
      EXPECT_LT(std::abs(y), 0.017) << "sample " << n;
  }
}

TEST(HalfbandFilter, StuffedPairsAndPushMatchPlainCalls)
{
  // Long enough for the settled shortcut to take over, with resets, an offset change and plain
  // calls in between that must each break it.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  HalfbandFilter fast;
  HalfbandFilter plain;
  fast.mDenormalOffset = plain.mDenormalOffset = 1e-15;
  for (int n = 0; n < 2000; ++n)
  {
    if (n == 500 || n == 1400)
    {
      fast.Reset();
      plain.Reset();
    }
    if (n == 900) fast.mDenormalOffset = plain.mDenormalOffset = 3e-15;
    if (n == 1200)
    {
      const double x = dist(rng);
      ASSERT_EQ(fast.Process(x), plain.Process(x));
      continue;
    }
    if (n == 1700)
    {
      const double x = dist(rng);
      fast.Push(x);
      plain.Process(x);
      continue;
    }
    const double x = dist(rng);
    double first = 0.0;
    double second = 0.0;
    fast.ProcessStuffedPair(x, first, second);
    ASSERT_EQ(std::bit_cast<uint64_t>(first), std::bit_cast<uint64_t>(plain.Process(x)))
        << "pair " << n;
    ASSERT_EQ(std::bit_cast<uint64_t>(second), std::bit_cast<uint64_t>(plain.Process(0.0)))
        << "pair " << n;
  }
  for (int k = 0; k < HalfbandFilter::kTapCount; ++k)
    EXPECT_EQ(fast.History(k), plain.History(k));
}

TEST(HalfbandFilter, NonFiniteHistoryIsClearedPerLane)
{
  StereoHalfbandFilter f;
  f.mDenormalOffset = Broadcast<Double2>(1e-15);
  f.Process(MakeDouble2(0.5, NAN));
  f.ClearIfNotFinite();
  EXPECT_EQ(f.History(0)[0], 0.5 - 1e-15);
  for (int k = 0; k < StereoHalfbandFilter::kTapCount; ++k)
    ASSERT_EQ(f.History(k)[1], 0.0);
  EXPECT_EQ(f.mDenormalOffset[1], -1e-15);
}

TEST(HalfbandDecimator, RealSamplePassesWithGainOneAfter16Calls)
{
  HalfbandDecimator once;
  HalfbandDecimator every;
  for (int call = 0; call < 100; ++call)
  {
    const double y = once.Process(call == 0 ? 1.0 : 0.0, 0.0);
    EXPECT_EQ(y, call == 16 ? 1.0 : 0.0) << "call " << call;
    EXPECT_EQ(every.Process(1.0, 0.0), call >= 16 ? 1.0 : 0.0) << "call " << call;
  }
}

TEST(HalfbandDecimator, StuffedZeroInstantSpreadsOver32Calls)
{
  HalfbandDecimator d;
  for (int call = 0; call < 100; ++call)
  {
    const double y = d.Process(0.0, call == 0 ? 1.0 : 0.0);
    if (call == 1)
      EXPECT_DOUBLE_EQ(y, -3.2e-05);
    else if (call == 16 || call == 17)
      EXPECT_DOUBLE_EQ(y, 0.633794);
    else if (call == 0 || call > 32)
      EXPECT_EQ(y, 0.0) << "call " << call;
    else
      EXPECT_NE(y, 0.0) << "call " << call;
  }
}

TEST(HalfbandDecimator, HistoryAndConstantStream)
{
  HalfbandDecimator d;
  double y = 0.0;
  for (int call = 0; call < 100; ++call)
    y = d.Process(1.0 + call, -1.0 - call);
  // Newest first: z(m), e(m), z(m - 1), ...
  EXPECT_EQ(d.History(0), -100.0);
  EXPECT_EQ(d.History(1), 100.0);
  EXPECT_EQ(d.History(2), -99.0);
  EXPECT_EQ(d.History(64), -68.0);
  HalfbandDecimator c;
  for (int call = 0; call < 100; ++call)
    y = c.Process(1.0, 1.0);
  EXPECT_NEAR(y, 1.999988, 1e-12);
}

TEST(HalfbandDecimator, NegativeZeroInputGivesPositiveZero)
{
  // The sum starts at +0.0 and so never becomes -0.0, however the zero taps are treated.
  HalfbandDecimator d;
  for (int call = 0; call < 80; ++call)
    ASSERT_EQ(std::bit_cast<uint64_t>(d.Process(-0.0, -0.0)), 0u) << "call " << call;
}
} // namespace
