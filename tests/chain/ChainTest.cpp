/*
 * Tests the Velmo signal chain end to end through ObservedVelmo. Each test builds fresh objects,
 * sets parameters the way the host does, runs Signals in blocks, and then checks one of three
 * things: outputs, latency reports, or member state read directly. The expected values are fixed
 * numbers or a second object's results. The parameterised suite repeats its tests with
 * oversampling off (0) and on (1), where the expected latency is 16 or 80 frames. The tests that
 * read filter coefficients, histories and denormal offsets depend on those members' names, and
 * SameBits makes those comparisons bit for bit.
 */
#include "tests/chain/ChainHarness.h"
#include "tests/common/HalfbandRunAlike.h"
#include "tests/common/RandomSignal.h"
#include "tests/common/SameBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <span>
#include <vector>

namespace
{
// The impulse height. The SmallSignalResponse test divides outputs by it to turn them into a unit
// impulse response.
constexpr double kImpulse = 0.001;

// Runs the whole signal through the object in blocks of `block` frames.
void RunAll(ObservedVelmo& v, Signals& s, int block = 512)
{
  // The last block is shorter. For example, 400 frames in blocks of 128 run as 128, 128, 128 and
  // 16.
  for (int start = 0; start < s.Size(); start += block)
    v.Run(s, start, std::min(block, s.Size() - start));
}

// GetParam() is the oversampling switch, 0 or 1, and is given by INSTANTIATE_TEST_SUITE_P below.
class ChainWithOversampling : public ::testing::TestWithParam<int>
{
protected:
  std::unique_ptr<ObservedVelmo> NewVelmo()
  {
    auto v = MakeVelmo();
    // Set before any block runs, so the first block's latency report already reflects the
    // oversampling setting.
    v->SetParam(kOversampling, GetParam());
    return v;
  }
  int Latency() const { return GetParam() ? 80 : 16; }
};

TEST_P(ChainWithOversampling, ImpulsePeaksAtTheReportedLatency)
{
  auto v = NewVelmo();
  Signals s(400);
  s.inL[0] = kImpulse;
  RunAll(*v, s, 128);
  // The peak search uses a strict comparison, so it keeps the earliest frame among equal
  // magnitudes. 400 frames leave room past the 80-frame latency.
  int peak = 0;
  for (int n = 0; n < s.Size(); ++n)
    if (std::abs(s.outL[n]) > std::abs(s.outL[peak])) peak = n;
  EXPECT_EQ(peak, Latency());
  // The peak sits a little below kImpulse (0.001), and its height differs slightly between the two
  // settings.
  EXPECT_NEAR(s.outL[peak], GetParam() ? 0.000864 : 0.000877, 0.0000005);
  EXPECT_EQ(v->GetLatency(), Latency());
}

TEST_P(ChainWithOversampling, SmallSignalResponse)
{
  auto v = NewVelmo();
  // 32768 frames. The DFT below sums over all of them for each test frequency, so each point costs
  // n complex terms.
  const int n = 1 << 15;
  Signals s(n);
  s.inL[0] = kImpulse;
  RunAll(*v, s);
  // The right channel processes silence, so the difference is the impulse response alone.
  std::vector<double> h(n);
  for (int k = 0; k < n; ++k)
    h[k] = (s.outL[k] - s.outR[k]) / kImpulse;
  // Evaluates the DFT of h at f Hz, taking 48000 Hz as the sample rate, and returns its magnitude
  // in dB.
  auto responseDb = [&](double f)
  {
    std::complex<double> sum;
    for (int k = 0; k < n; ++k)
      sum += h[k] * std::polar(1.0, -2.0 * std::numbers::pi * f * k / 48000.0);
    return 20.0 * std::log10(std::abs(sum));
  };
  const struct
  {
    double f;
    double dB;
  } points[] = {{0, -0.29},    {20, -0.29},   {50, -0.29},    {100, -0.29},
                {1000, -0.33}, {5000, -0.71}, {10000, -0.89}, {20000, -1.19}};
  for (const auto& p : points)
    EXPECT_NEAR(responseDb(p.f), p.dB, 0.05) << p.f << " Hz";
}

TEST_P(ChainWithOversampling, SilenceStaysAwayFromZeroAndDenormals)
{
  auto v = NewVelmo();
  Signals s(20000);
  RunAll(*v, s, 333);
  // With all-zero input, the first output is exactly 1e-15, the same value the EmptyBlock test
  // reads as mDenormalOffset.
  EXPECT_EQ(s.outL[0], 1e-15);
  EXPECT_EQ(s.outR[0], 1e-15);
  for (int n = 1; n < s.Size(); ++n)
  {
    ASSERT_NE(s.outL[n], 0.0) << n;
    ASSERT_NE(s.outR[n], 0.0) << n;
    ASSERT_EQ(s.outL[n], s.outR[n]) << n;
    // With oversampling on, magnitudes may reach just under 2.1e-15. With it off, they never
    // exceed 1e-15.
    if (GetParam())
      ASSERT_LT(std::abs(s.outL[n]), 2.1e-15) << n;
    else
      ASSERT_LE(std::abs(s.outL[n]), 1e-15) << n;
  }
  if (!GetParam())
  {
    // Settled: strictly alternating at about 2.3e-16.
    for (int n = 10000; n < s.Size(); ++n)
    {
      // Consecutive samples must differ in sign, so the output flips sign every frame.
      ASSERT_NE(std::signbit(s.outL[n]), std::signbit(s.outL[n - 1])) << n;
      ASSERT_NEAR(std::abs(s.outL[n]), 2.3e-16, 0.05e-16) << n;
    }
  }
}

TEST_P(ChainWithOversampling, DisengagedPassesTheInputAndFiltersKeepFollowing)
{
  Signals s(6000);
  NoiseSource(11).Fill(s.inL, s.inR);
  auto bypassed = NewVelmo();
  auto engaged = NewVelmo();
  // The same noise goes to both objects, so the engaged one supplies the expected output outside
  // the bypass.
  Signals e = s;
  for (int block = 0; block * 500 < s.Size(); ++block)
  {
    // 6000 frames in blocks of 500 give 12 blocks. Bypass is 0 from block 2 and 1 again from block
    // 8, so frames 1000 to 3999 run disengaged.
    if (block == 2) bypassed->SetParam(kBypass, 0);
    if (block == 8) bypassed->SetParam(kBypass, 1);
    bypassed->Run(s, block * 500, 500);
    engaged->Run(e, block * 500, 500);
    // Taken after every block, so each list holds only the reports from that block's parameter
    // change and run.
    const std::vector<int> reports = bypassed->TakeReports();
    if (block == 0)
      EXPECT_EQ(reports, std::vector<int>{Latency()});
    else if (block == 2)
      EXPECT_EQ(reports, std::vector<int>{0});
    else if (block == 8)
      EXPECT_EQ(reports, std::vector<int>{Latency()});
    else
      EXPECT_TRUE(reports.empty()) << "block " << block;
  }
  // The input while bypassed (frames 1000 to 3999), the engaged object's output around it.
  std::vector<double> expectL = e.outL, expectR = e.outR;
  std::copy(s.inL.begin() + 1000, s.inL.begin() + 4000, expectL.begin() + 1000);
  std::copy(s.inR.begin() + 1000, s.inR.begin() + 4000, expectR.begin() + 1000);
  // Bit-exact equality after frame 4000 shows that the bypassed object's filters kept running
  // while disengaged. Otherwise their state would differ from the engaged object's.
  EXPECT_TRUE(SameBits(s.outL, expectL)) << "left";
  EXPECT_TRUE(SameBits(s.outR, expectR)) << "right";
}

TEST_P(ChainWithOversampling, NonFiniteInputDoesNotPoisonTheChain)
{
  Signals poisoned(4000);
  NoiseSource(12, 0.5).Fill(poisoned.inL, poisoned.inR);
  Signals clean = poisoned;
  // The bad values go into the left channel only, in the second 512-frame block. The finite check
  // starts at frame 1024, the next block.
  poisoned.inL[700] = std::nan("");
  poisoned.inL[701] = INFINITY;
  poisoned.inL[900] = -INFINITY;
  // The clean copy puts zeros where the bad samples are, so the two runs differ only at those
  // three frames.
  clean.inL[700] = clean.inL[701] = clean.inL[900] = 0.0;
  auto a = NewVelmo();
  auto b = NewVelmo();
  RunAll(*a, poisoned, 512);
  RunAll(*b, clean, 512);
  // From the block after the bad samples on, every output is finite again.
  for (int n = 1024; n < poisoned.Size(); ++n)
    ASSERT_TRUE(std::isfinite(poisoned.outL[n])) << n;
  // The channels are independent: the right one never noticed.
  EXPECT_TRUE(SameBits(poisoned.outR, clean.outR));
}

// The test names get the suffix On or Off from the parameter.
INSTANTIATE_TEST_SUITE_P(Oversampling, ChainWithOversampling, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param ? "On" : "Off"; });

TEST(Chain, LatencyReportsFollowTheSwitches)
{
  auto v = MakeVelmo();
  Signals s(64);
  auto block = [&] { v->Run(s, 0, 64); };
  struct Step
  {
    int param;
    double value;
    std::vector<int> reports;
  };
  // A param of -1 means only a block is run. Reports appear only when the latency changes. Latency
  // is 0 while bypassed, and an oversampling change made during bypass reports nothing until the
  // chain is engaged again.
  const Step steps[] = {
      {-1, 0, {16}},
      {-1, 0, {}},
      {kBypass, 0, {0}},
      {kBypass, 1, {16}},
      {kOversampling, 1, {80}},
      {-1, 0, {}},
      {kOversampling, 0, {16}},
      {kOversampling, 1, {80}},
      {kBypass, 0, {0}},
      {kOversampling, 0, {}},
      {kBypass, 1, {16}},
  };
  for (const Step& step : steps)
  {
    // The reports are taken after the block, so this does not tell apart a report made by SetParam
    // from one made by the block.
    if (step.param >= 0) v->SetParam(step.param, step.value);
    block();
    EXPECT_EQ(v->TakeReports(), step.reports)
        << "after param " << step.param << " = " << step.value;
  }
}

TEST(Chain, EmptyBlockStillUpdatesAndReports)
{
  auto v = MakeVelmo();
  v->SetParam(kLowAtten, 10.0);
  // A zero-frame call with null buffers still applies the pending parameter change and makes the
  // first latency report.
  v->RunSignalChain(nullptr, nullptr, 0);
  EXPECT_EQ(v->TakeReports(), std::vector<int>{16});
  EXPECT_EQ(v->mLowAttenMap.mResult, 0.09999999999999998);
  LowFilter expected;
  // The low section is designed at 96000, twice the 48000 rate the response test assumes. The next
  // test likewise uses 2 × 44100.
  expected.SetCoefficients(96000.0, 0.09999999999999998, 0.01);
  EXPECT_EQ(v->mLowFilters.mA0[0], expected.mA0);
  EXPECT_EQ(v->mDenormalOffset, 1e-15);
  // Reports come only on changes, and 16 was already reported. So this checks only that a negative
  // count adds no report.
  v->RunSignalChain(nullptr, nullptr, -3);
  EXPECT_TRUE(v->TakeReports().empty());
}

TEST(Chain, KnobExtremesReachTheSections)
{
  struct
  {
    int param;
    double value;
  } settings[] = {
      {kLowAtten, 10.0}, {kLowBoost, 10.0}, {kHighAtten, 0.0}, {kHighBoost, 10.0}, {kGain, 10.0}};
  const double T = 2.0 * 44100.0;
  // Every knob is set to an extreme. The kHighAtten entry in settings is then overwritten, so high
  // attenuation is tested at both 0 and 10.
  for (int highAtten : {0, 10})
  {
    auto v = MakeVelmo();
    v->SetSampleRate(44100.0);
    for (const auto& s : settings)
      v->SetParam(s.param, s.value);
    v->SetParam(kHighAtten, highAtten);
    v->RunSignalChain(nullptr, nullptr, 0);
    EXPECT_EQ(v->mLowAttenMap.mResult, 0.09999999999999998);
    // The map result plus 0.05 is the value the high-atten section is designed with, as the
    // matching atten.SetCoefficients call shows.
    EXPECT_EQ(v->mHighAttenMap.mResult + 0.05, highAtten ? 1.049 : 0.051000000000000004);

    LowFilter low;
    low.SetCoefficients(T, 0.09999999999999998, 0.35);
    HighBoostFilter boost;
    boost.SetCoefficients(T, 0.999, 1.0);
    HighBoostFilter gain;
    gain.SetCoefficients(T, 0.9 * 0.6, 1.0);
    HighAttenFilter atten;
    atten.SetCoefficients(T, highAtten ? 1.049 : 0.051000000000000004);
    // Both stereo lanes must carry the same coefficients as the standalone sections.
    for (int lane = 0; lane < 2; ++lane)
    {
      EXPECT_EQ(v->mLowFilters.mA0[lane], low.mA0);
      EXPECT_EQ(v->mLowFilters.mA1[lane], low.mA1);
      EXPECT_EQ(v->mLowFilters.mA2[lane], low.mA2);
      EXPECT_EQ(v->mLowFilters.mB0[lane], low.mB0);
      EXPECT_EQ(v->mLowFilters.mB1[lane], low.mB1);
      EXPECT_EQ(v->mLowFilters.mB2[lane], low.mB2);
      EXPECT_EQ(v->mHighBoostFilters.mA0[lane], boost.mA0);
      EXPECT_EQ(v->mGainFilters.mA0[lane], gain.mA0);
      EXPECT_EQ(v->mHighAttenFilters.mA0[lane], atten.mA0);
      EXPECT_EQ(v->mHighAttenFilters.mA1[lane], atten.mA1);
    }
  }
}

// Compares each lane's history bit for bit, for any filter type that LaneHistory accepts.
template <class F> void ExpectSameHistory(const F& a, const F& b)
{
  for (int lane = 0; lane < 2; ++lane)
    EXPECT_TRUE(SameBits(LaneHistory(a, lane), LaneHistory(b, lane))) << "lane " << lane;
}

TEST(Chain, OutputGainActsAfterAllFiltering)
{
  Signals s(3000);
  NoiseSource(13).Fill(s.inL, s.inR);
  Signals t = s;
  auto unity = MakeVelmo();
  auto quiet = MakeVelmo();
  unity->SetParam(kOversampling, 1);
  quiet->SetParam(kOversampling, 1);
  quiet->SetParam(kAtten, -12.0);
  RunAll(*unity, s);
  RunAll(*quiet, t);
  // The -12 dB setting must leave every filter state bit-identical, which shows the gain is
  // applied after them.
  ExpectSameHistory(unity->mUpFilters, quiet->mUpFilters);
  ExpectSameHistory(unity->mDownFilters, quiet->mDownFilters);
  ExpectSameHistory(unity->mDecimators, quiet->mDecimators);
  for (int lane = 0; lane < 2; ++lane)
  {
    EXPECT_EQ(unity->mLowFilters.mY1[lane], quiet->mLowFilters.mY1[lane]);
    EXPECT_EQ(unity->mGainFilters.mY2[lane], quiet->mGainFilters.mY2[lane]);
    EXPECT_EQ(unity->mHighAttenFilters.mY1[lane], quiet->mHighAttenFilters.mY1[lane]);
  }
  // Only the final product differs: out = gain * y - o.
  const double gain = std::pow(10.0, -12.0 / 20.0);
  for (int n = 0; n < s.Size(); ++n)
  {
    // The offset alternates: -1e-15 on even frames and +1e-15 on odd ones. The unity output is y -
    // o, so s.outL[n] + o recovers y. For example, with gain ≈ 0.251 at n = 0, t = 0.251·(s +
    // -1e-15) + 1e-15.
    const double o = n % 2 == 0 ? -1e-15 : 1e-15;
    ASSERT_NEAR(t.outL[n], gain * (s.outL[n] + o) - o, 1e-15) << n;
  }
}

TEST(Chain, OversamplingOffKeepsTheUpAndDownHistories)
{
  Signals s(2048);
  NoiseSource(14).Fill(s.inL);
  // Both channels get identical input, so the two lanes of each history should match.
  s.inR = s.inL;
  auto v = MakeVelmo();
  v->SetParam(kOversampling, 1);
  v->Run(s, 0, 512);
  const StereoHalfbandFilter up = v->mUpFilters;
  const StereoHalfbandFilter down = v->mDownFilters;
  v->SetParam(kOversampling, 0);
  v->Run(s, 512, 512);
  ExpectSameHistory(up, v->mUpFilters);
  ExpectSameHistory(down, v->mDownFilters);
  // Oversampling off must freeze the offset as well as the histories.
  EXPECT_EQ(up.mDenormalOffset[0], v->mUpFilters.mDenormalOffset[0]);
  // Switched on again, the first call continues from the kept history.
  v->SetParam(kOversampling, 1);
  v->Run(s, 1024, 1);
  const std::vector<double> now = LaneHistory(v->mUpFilters), then = LaneHistory(up);
  // Two calls per frame shift a 129-tap history by two. So taps 2 to 128 now equal taps 0 to 126
  // from before the switch.
  EXPECT_TRUE(SameBits(std::span(now).subspan(2), std::span(then).first(127)));
}
} // namespace

namespace
{
// All taps of both lanes must be zero. There are 129 taps for the up and down filters and 65 for
// the decimators.
template <class F> void ExpectClearedHistory(const F& f, int taps, const char* name)
{
  for (int lane = 0; lane < 2; ++lane)
    EXPECT_TRUE(SameBits(LaneHistory(f, lane), std::vector<double>(taps, 0.0)))
        << name << " lane " << lane;
}

TEST(Chain, HalfbandObjectsAtStartAndAfterTheReset)
{
  auto v = MakeVelmo();
  // A new object: offsets +1e-15, histories zero.
  for (int lane = 0; lane < 2; ++lane)
  {
    EXPECT_TRUE(SameBits(v->mUpFilters.mDenormalOffset[lane], 1e-15));
    EXPECT_TRUE(SameBits(v->mDownFilters.mDenormalOffset[lane], 1e-15));
  }
  ExpectClearedHistory(v->mUpFilters, 129, "new, up");
  ExpectClearedHistory(v->mDownFilters, 129, "new, down");
  ExpectClearedHistory(v->mDecimators, 65, "new, decimator");

  // Ending in silence, so that the interpolating filters have settled on their stored zeros.
  Signals s(700);
  // Only the first 500 of the 700 frames carry noise, which leaves 200 silent frames at the end.
  NoiseSource(15).Fill(std::span(s.inL).first(500), std::span(s.inR).first(500));
  v->SetParam(kOversampling, 1);
  v->SetParam(kLowBoost, 6.0);
  RunAll(*v, s, 256);
  const StereoLowFilter low = v->mLowFilters;
  const StereoHighBoostFilter highBoost = v->mHighBoostFilters;
  const StereoHighAttenFilter highAtten = v->mHighAttenFilters;
  const StereoHighBoostFilter gain = v->mGainFilters;
  const double chainOffset = v->mDenormalOffset;
  // Resets only the halfband objects. The checks below confirm that the equaliser sections and the
  // chain offset survive.
  v->ClearHalfbandStates();

  ExpectClearedHistory(v->mUpFilters, 129, "reset, up");
  ExpectClearedHistory(v->mDownFilters, 129, "reset, down");
  ExpectClearedHistory(v->mDecimators, 65, "reset, decimator");
  for (int lane = 0; lane < 2; ++lane)
  {
    // Two calls per frame: the offsets stand at +1e-15 again, and the reset keeps them.
    EXPECT_TRUE(SameBits(v->mUpFilters.mDenormalOffset[lane], 1e-15)) << lane;
    EXPECT_TRUE(SameBits(v->mDownFilters.mDenormalOffset[lane], 1e-15)) << lane;
    // The chain offset and the equaliser sections are left alone.
    const struct
    {
      const char* name;
      double now, then;
    } kept[] = {
        {"low x1", v->mLowFilters.mX1[lane], low.mX1[lane]},
        {"low y2", v->mLowFilters.mY2[lane], low.mY2[lane]},
        {"high boost y1", v->mHighBoostFilters.mY1[lane], highBoost.mY1[lane]},
        {"high atten y1", v->mHighAttenFilters.mY1[lane], highAtten.mY1[lane]},
        {"gain x2", v->mGainFilters.mX2[lane], gain.mX2[lane]},
        {"gain y1", v->mGainFilters.mY1[lane], gain.mY1[lane]},
    };
    for (const auto& k : kept)
      EXPECT_TRUE(SameBits(k.now, k.then)) << k.name << " lane " << lane;
  }
  EXPECT_TRUE(SameBits(v->mDenormalOffset, chainOffset));

  // After the reset each object runs exactly as a new one given the same offset: nothing of the
  // old signal, nor of what the filters had noted about it, is left.
  EXPECT_TRUE(RunLikeClearedObjects(HalfbandObjects(*v)));

  // One more call leaves the up filters at -1e-15; the reset keeps that sign too.
  v->mUpFilters.Process(MakeDouble2(0.5, -0.5));
  // A single extra call flipped the up filters' offset to -1e-15. The reset keeps that sign, and
  // the untouched down filters stay at +1e-15.
  v->ClearHalfbandStates();
  ExpectClearedHistory(v->mUpFilters, 129, "second reset, up");
  for (int lane = 0; lane < 2; ++lane)
  {
    EXPECT_TRUE(SameBits(v->mUpFilters.mDenormalOffset[lane], -1e-15)) << lane;
    EXPECT_TRUE(SameBits(v->mDownFilters.mDenormalOffset[lane], 1e-15)) << lane;
  }
}

TEST(Chain, OversamplingDelaysTheSmallSignalOutputBy64MoreSamples)
{
  // A small band-limited signal: the saturator is then nearly linear and the interpolating and
  // anti-alias filters pass it unchanged but for their delay, so the oversampled chain's output
  // is the base-rate chain's output 64 samples later (80 after the input instead of 16).
  const int n = 6000;
  Signals off(n);
  for (int k = 0; k < n; ++k)
  {
    // Time in seconds at 48000 samples per second. Every tone is below 24 kHz.
    const double t = k / 48000.0;
    off.inL[k] = 0.0005 * (std::sin(2 * std::numbers::pi * 100 * t) +
                           std::sin(2 * std::numbers::pi * 1000 * t + 0.3) +
                           std::sin(2 * std::numbers::pi * 5000 * t + 1.1) +
                           std::sin(2 * std::numbers::pi * 15000 * t + 2.0));
    off.inR[k] = 0.0008 * (std::sin(2 * std::numbers::pi * 300 * t + 0.7) +
                           std::sin(2 * std::numbers::pi * 9000 * t + 0.2));
  }
  Signals on = off;
  auto a = MakeVelmo();
  auto b = MakeVelmo();
  b->SetParam(kOversampling, 1);
  RunAll(*a, off, 500);
  RunAll(*b, on, 500);
  double largest = 0.0;
  // Starts at frame 1000 to skip start-up, and stops 64 frames before the end so that k + 64 stays
  // in range.
  for (int k = 1000; k + 64 < n; ++k)
  {
    // The measured difference is below 1e-8, against a signal of about 1.6e-3.
    ASSERT_NEAR(on.outL[k + 64], off.outL[k], 1e-7) << k;
    ASSERT_NEAR(on.outR[k + 64], off.outR[k], 1e-7) << k;
    largest = std::max(largest, std::abs(off.outL[k]));
  }
  // Guards against passing trivially on an output too small to show a difference.
  EXPECT_GT(largest, 0.001);
}
} // namespace
