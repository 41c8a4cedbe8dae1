#include "dsp/HalfbandDecimator.h"
#include "dsp/HalfbandFilter.h"
#include "dsp/ChainState.h"
#include "tests/common/HalfbandRunAlike.h"
#include "tests/common/RandomSignal.h"
#include "tests/common/SameBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <random>
#include <span>
#include <utility>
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
  EXPECT_TRUE(SameBits(LaneHistory(f), std::vector<double>(129, 0.0)));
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

TEST(HalfbandFilter, BlockFormsMatchPlainCalls)
{
  // Blocks of every size up to twice the internal step, long enough for the settled shortcut to
  // take over and for the stored runs to be moved back many times, with resets, an offset change
  // and plain calls in between that must each break the shortcut.
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> size(0, 2 * HalfbandFilter::kMaxBlock + 3);
  NoiseSource noise(10);
  HalfbandFilter up;
  HalfbandFilter down;
  HalfbandFilter plainUp;
  HalfbandFilter plainDown;
  up.mDenormalOffset = down.mDenormalOffset = 1e-15;
  plainUp.mDenormalOffset = plainDown.mDenormalOffset = 1e-15;
  std::vector<double> x(2 * HalfbandFilter::kMaxBlock + 3), first(x.size()), second(x.size()),
      out(x.size());
  for (int block = 0; block < 300; ++block)
  {
    if (block == 40 || block == 170)
    {
      up.Reset();
      plainUp.Reset();
    }
    if (block == 100) up.mDenormalOffset = plainUp.mDenormalOffset = 3e-15;
    if (block % 50 == 25)
    {
      // An odd number of plain calls shifts the parity of what follows.
      const double v = noise();
      ASSERT_TRUE(SameBits(up.Process(v), plainUp.Process(v))) << "block " << block;
      down.Push(v);
      plainDown.Process(v);
    }
    const int n = block < 3 ? block + 1 : size(rng);
    noise.Fill(std::span(x).first(n));
    up.ProcessStuffedPairs(x.data(), first.data(), second.data(), n);
    down.ProcessThenPush(first.data(), second.data(), out.data(), n);
    // The same calls one at a time; the plain down filter takes the block form's up outputs.
    std::vector<double> plainFirst(n), plainSecond(n), plainOut(n);
    for (int i = 0; i < n; ++i)
    {
      plainFirst[i] = plainUp.Process(x[i]);
      plainSecond[i] = plainUp.Process(0.0);
      plainOut[i] = plainDown.Process(first[i]);
      plainDown.Process(second[i]);
    }
    ASSERT_TRUE(SameBits(std::span(first).first(n), plainFirst)) << "block " << block << ", first";
    ASSERT_TRUE(SameBits(std::span(second).first(n), plainSecond))
        << "block " << block << ", second";
    ASSERT_TRUE(SameBits(std::span(out).first(n), plainOut)) << "block " << block << ", down";
  }
  EXPECT_TRUE(SameBits(LaneHistory(up), LaneHistory(plainUp))) << "up";
  EXPECT_TRUE(SameBits(LaneHistory(down), LaneHistory(plainDown))) << "down";
  EXPECT_EQ(up.mDenormalOffset, plainUp.mDenormalOffset);
  EXPECT_EQ(down.mDenormalOffset, plainDown.mDenormalOffset);
}

TEST(HalfbandFilter, NonFiniteHistoryIsClearedPerLane)
{
  StereoHalfbandFilter f;
  f.mDenormalOffset = Broadcast<Double2>(1e-15);
  f.Process(MakeDouble2(0.5, NAN));
  f.ClearIfNotFinite();
  EXPECT_EQ(f.History(0)[0], 0.5 - 1e-15);
  EXPECT_TRUE(SameBits(LaneHistory(f, 1), std::vector<double>(129, 0.0)));
  EXPECT_EQ(f.mDenormalOffset[1], -1e-15);
}

// The six halfband objects of a new chain: each filter's offset is +1e-15 in both lanes and every
// history value is +0.0, so a filter's first call on silence gives exactly +1e-15.
TEST(HalfbandStartState, NewChainState)
{
  const auto chain = std::make_unique<ChainState>();
  const struct
  {
    const char* name;
    const StereoHalfbandFilter& filter;
  } filters[] = {{"up", chain->mUpFilters}, {"down", chain->mDownFilters}};
  for (const auto& f : filters)
  {
    for (int lane = 0; lane < 2; ++lane)
    {
      EXPECT_TRUE(SameBits(f.filter.mDenormalOffset[lane], 1e-15)) << f.name << " lane " << lane;
      EXPECT_TRUE(SameBits(LaneHistory(f.filter, lane), std::vector<double>(129, 0.0)))
          << f.name << " lane " << lane;
    }
    StereoHalfbandFilter copy = f.filter;
    const Double2 y = copy.Process(Broadcast<Double2>(0.0));
    EXPECT_TRUE(SameBits(y[0], 1e-15) && SameBits(y[1], 1e-15)) << f.name;
    EXPECT_TRUE(SameBits(copy.mDenormalOffset[0], -1e-15)) << f.name;
    EXPECT_TRUE(SameBits(copy.History(0)[1], -1e-15)) << f.name;
  }
  for (int lane = 0; lane < 2; ++lane)
    EXPECT_TRUE(SameBits(LaneHistory(chain->mDecimators, lane), std::vector<double>(65, 0.0)))
        << "decimator lane " << lane;
  // With those offsets, a new chain's filters run exactly as filters given the start state by
  // hand: nothing else of theirs is set.
  EXPECT_TRUE(RunLikeClearedObjects(HalfbandObjects(*chain)));
}

// The halfband stages as the block processing runs them, with the saturator and the equaliser
// replaced by pass-through stages: a base-rate impulse leaves the decimator 16 samples later
// without oversampling (weight exactly 1, nothing else) and peaks 80 samples later with it.
std::vector<double> PassThroughStages(double impulse, bool oversampling, int block)
{
  const auto chain = std::make_unique<ChainState>();
  constexpr int kLength = 400;
  std::vector<Double2> x(kLength, Broadcast<Double2>(0.0));
  x[0] = MakeDouble2(impulse, impulse);
  std::vector<Double2> first(kLength), second(kLength), saturated(kLength), zeros(kLength),
      y(kLength);
  for (int start = 0; start < kLength; start += block)
  {
    const int n = std::min(block, kLength - start);
    if (oversampling)
    {
      chain->mUpFilters.ProcessStuffedPairs(&x[start], &first[start], &second[start], n);
      for (int i = start; i < start + n; ++i)
      {
        first[i] = first[i] + first[i];
        second[i] = second[i] + second[i];
      }
      chain->mDownFilters.ProcessThenPush(&first[start], &second[start], &saturated[start], n);
    }
    else
      std::copy(&x[start], &x[start] + n, &saturated[start]);
    // The equaliser passes the real sub-sample and gives 0 for the stuffed zero.
    chain->mDecimators.Process(&saturated[start], &zeros[start], &y[start], n);
  }
  std::vector<double> out(kLength), right(kLength);
  for (int i = 0; i < kLength; ++i)
  {
    out[i] = y[i][0];
    right[i] = y[i][1];
  }
  EXPECT_TRUE(SameBits(right, out)) << "the lanes";
  return out;
}

TEST(HalfbandStages, PassThroughDelaysBy16And80)
{
  for (int block : {1, 7, 64, 333})
  {
    const std::vector<double> off = PassThroughStages(1.0, false, block);
    for (int n = 0; n < static_cast<int>(off.size()); ++n)
      ASSERT_EQ(off[n], n == 16 ? 1.0 : 0.0) << "off, block " << block << ", sample " << n;

    // The offsets aside: less the output for silence.
    const std::vector<double> on = PassThroughStages(1.0, true, block);
    const std::vector<double> silence = PassThroughStages(0.0, true, block);
    for (int n = 0; n < static_cast<int>(on.size()); ++n)
    {
      const double y = on[n] - silence[n];
      if (n == 80)
        EXPECT_NEAR(y, 0.982952, 1e-6) << "on, block " << block;
      else
        ASSERT_LT(std::abs(y), 0.017) << "on, block " << block << ", sample " << n;
    }
  }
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

TEST(HalfbandDecimator, BlockFormMatchesSingleCalls)
{
  std::mt19937 rng(8);
  std::uniform_int_distribution<int> size(0, 2 * HalfbandDecimator::kMaxBlock + 3);
  NoiseSource noise(11);
  StereoHalfbandDecimator block;
  StereoHalfbandDecimator single;
  std::vector<Double2> e(2 * HalfbandDecimator::kMaxBlock + 3), z(e.size()), y(e.size());
  for (int b = 0; b < 200; ++b)
  {
    const int n = size(rng);
    noise.Fill(std::span(e).first(n));
    noise.Fill(std::span(z).first(n));
    block.Process(e.data(), z.data(), y.data(), n);
    std::vector<Double2> expected(n);
    for (int i = 0; i < n; ++i)
      expected[i] = single.Process(e[i], z[i]);
    ASSERT_TRUE(SameBits(std::span(y).first(n), expected)) << "block " << b;
  }
  for (int lane = 0; lane < 2; ++lane)
    EXPECT_TRUE(SameBits(LaneHistory(block, lane), LaneHistory(single, lane))) << "lane " << lane;
}

TEST(HalfbandDecimator, NegativeZeroInputGivesPositiveZero)
{
  // The sum starts at +0.0 and so never becomes -0.0, however the zero taps are treated.
  HalfbandDecimator d;
  for (int call = 0; call < 80; ++call)
    ASSERT_TRUE(SameBits(d.Process(-0.0, -0.0), +0.0)) << "call " << call;
}
} // namespace

namespace
{
// Every vector form of the folded sums that this processor can run gives the scalar form's bits,
// for counts that leave every kind of tail.
template <int K, int stride> void CheckFoldedSumVariants()
{
  NoiseSource noise(9);
  std::vector<double> history(4096);
  noise.Fill(history);
  double taps[K];
  noise.Fill(taps);
  std::vector<std::pair<const char*, folded_sums::Function>> variants = {
      {"sse2", &folded_sums::Sse2<K, stride>}};
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("avx")) variants.push_back({"avx", &folded_sums::Avx<K, stride>});
  if (__builtin_cpu_supports("avx512f"))
    variants.push_back({"avx512", &folded_sums::Avx512<K, stride>});
#endif
  const double* side = history.data() + 2 * K * stride + 7;
  const double* centre = history.data() + 3001;
  for (const auto& [name, function] : variants)
  {
    for (int count = 0; count <= 70; ++count)
    {
      std::vector<double> out(count), scalar(count);
      function(side, centre, taps, out.data(), count);
      for (int f = 0; f < count; ++f)
        scalar[f] = FoldedSum<K, stride>(side + f, centre + f, taps);
      ASSERT_TRUE(SameBits(out, scalar)) << name << " count " << count;
    }
  }
}

TEST(FoldedSums, EveryVectorFormMatchesTheScalarForm)
{
  CheckFoldedSumVariants<32, 2>();
  CheckFoldedSumVariants<32, 1>();
  CheckFoldedSumVariants<16, 2>();
  CheckFoldedSumVariants<16, 1>();
}
} // namespace
