// The block processing against the literal transcription over a long random run: random input,
// random block sizes (0 included), parameter changes at block boundaries, sample-rate changes and
// resets. The halfband histories in front of the equaliser depend only on operations whose order
// is fixed, so they must agree bit for bit; behind the sections, whose arithmetic is arranged
// differently, the outputs agree to rounding.
#include "tests/chain/ChainHarness.h"
#include "tests/common/HalfbandRunAlike.h"
#include "tests/common/RandomSignal.h"
#include "tests/common/SameBits.h"
#include "tests/reference/LiteralChain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <random>
#include <span>
#include <vector>

namespace
{
void RunAgreement(unsigned seed, bool oversamplingOnly)
{
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> blockSize(0, 700);
  NoiseSource noise(seed + 100);
  std::uniform_int_distribution<int> paramIndex(0, kParamCount - 1);

  auto velmo = MakeVelmo();
  LiteralChain literal;
  std::vector<double> inL(700), inR(700), outL(700), outR(700), refL(700), refR(700);
  std::vector<int> velmoReports;
  double maxError = 0.0;

  if (oversamplingOnly)
  {
    velmo->SetParam(kOversampling, 1);
    literal.ApplyParameter(kOversampling, velmo->GetParam(kOversampling)->Value());
  }

  for (int block = 0; block < 600; ++block)
  {
    // A few parameter changes between blocks, through the host road.
    const int changes = static_cast<int>(unit(rng) * 3);
    for (int c = 0; c < changes; ++c)
    {
      const int index = paramIndex(rng);
      if (oversamplingOnly && index == kOversampling) continue;
      velmo->GetParam(index)->SetNormalized(unit(rng));
      velmo->OnParamChange(index, iplug::kHost);
      literal.ApplyParameter(index, velmo->GetParam(index)->Value());
    }
    if (block % 150 == 149)
    {
      const double rate = block % 300 == 149 ? 44100.0 : 96000.0;
      velmo->SetSampleRate(rate);
      literal.mSampleRate = rate;
    }
    if (block % 97 == 96)
    {
      velmo->ClearHalfbandStates();
      literal.ClearHalfbandStates();
    }

    const int n = blockSize(rng);
    // Loud enough to drive the saturator hard at the higher steps, quiet stretches too.
    const double level = block % 5 == 0 ? 0.01 : 4.0 * unit(rng);
    for (int i = 0; i < n; ++i)
    {
      inL[i] = level * noise();
      inR[i] = block % 7 == 0 ? 0.0 : level * noise();
    }
    double* in[2] = {inL.data(), inR.data()};
    double* out[2] = {outL.data(), outR.data()};
    double* ref[2] = {refL.data(), refR.data()};
    velmo->RunSignalChain(in, out, n);
    literal.Process(in, ref, n);

    if (literal.mEngaged == 0)
    {
      // Passed through: the literal chain's samples to the bit.
      ASSERT_TRUE(SameBits(std::span(outL).first(n), std::span(refL).first(n)))
          << "block " << block << ", left";
      ASSERT_TRUE(SameBits(std::span(outR).first(n), std::span(refR).first(n)))
          << "block " << block << ", right";
    }
    else
    {
      // Within 1e-10 of full scale, scaled by the output gain in force.
      const double tolerance = 1e-10 * std::max(1.0, literal.mOutputGain);
      for (int i = 0; i < n; ++i)
      {
        ASSERT_NEAR(outL[i], refL[i], tolerance) << "block " << block << " frame " << i;
        ASSERT_NEAR(outR[i], refR[i], tolerance) << "block " << block << " frame " << i;
        maxError = std::max({maxError, std::abs(outL[i] - refL[i]), std::abs(outR[i] - refR[i])});
      }
    }
    for (int c = 0; c < 2; ++c)
    {
      ASSERT_TRUE(SameBits(LaneHistory(velmo->mUpFilters, c), literal.mUpFilters[c].mHistory))
          << "block " << block << " channel " << c << ", up filter history";
      ASSERT_TRUE(SameBits(LaneHistory(velmo->mDownFilters, c), literal.mDownFilters[c].mHistory))
          << "block " << block << " channel " << c << ", down filter history";
      ASSERT_EQ(velmo->mUpFilters.mDenormalOffset[c], literal.mUpFilters[c].mDenormalOffset);
      ASSERT_EQ(velmo->mDownFilters.mDenormalOffset[c], literal.mDownFilters[c].mDenormalOffset);
    }
    ASSERT_EQ(velmo->mDenormalOffset, literal.mDenormalOffset);
    for (int report : velmo->TakeReports())
      velmoReports.push_back(report);
  }
  EXPECT_EQ(velmoReports, literal.mLatencyReports);
  EXPECT_GT(literal.mLatencyReports.size(), 3u);
  char text[32];
  std::snprintf(text, sizeof text, "%.3g", maxError);
  ::testing::Test::RecordProperty("max_abs_error", text);
}

TEST(ChainAgreement, RandomRunWithParameterChanges)
{
  RunAgreement(21, false);
}

TEST(ChainAgreement, RandomRunOversamplingOn)
{
  RunAgreement(22, true);
}
} // namespace

namespace
{
// The output stage multiplies the decimator's output by the output gain and then takes the
// chain offset off. Taking the offset off first would move every output by about
// (1 - gain) x 1e-15, which only shows where the signal is that small: on silence and tiny
// signals at "Atten" -12 dB. There the sections' rearranged arithmetic differs from the literal
// chain by far less, relative to the signal.
TEST(ChainAgreement, OutputGainThenOffsetOnSilenceAndTinySignals)
{
  constexpr int kFrames = 6000;
  for (int oversampling : {0, 1})
  {
    for (double level : {0.0, 1e-13, 1e-10})
    {
      SCOPED_TRACE("oversampling " + std::to_string(oversampling) + ", level " +
                   std::to_string(level));
      auto velmo = MakeVelmo();
      LiteralChain literal;
      velmo->SetParam(kAtten, -12.0);
      velmo->SetParam(kOversampling, oversampling);
      literal.ApplyParameter(kAtten, velmo->GetParam(kAtten)->Value());
      literal.ApplyParameter(kOversampling, velmo->GetParam(kOversampling)->Value());
      std::vector<double> inL(kFrames), inR(kFrames);
      NoiseSource(40, level).Fill(inL, inR);
      std::vector<double> outL(kFrames), outR(kFrames), refL(kFrames), refR(kFrames);
      double* in[2] = {inL.data(), inR.data()};
      double* out[2] = {outL.data(), outR.data()};
      double* ref[2] = {refL.data(), refR.data()};
      velmo->RunSignalChain(in, out, kFrames);
      literal.Process(in, ref, kFrames);
      // Measured: below 1e-30 on silence and about 6e-16 x the level otherwise; the other
      // order would be off by about 7.5e-16 everywhere.
      const double tolerance = 1e-24 + 1e-13 * level;
      for (int i = 0; i < kFrames; ++i)
      {
        ASSERT_NEAR(outL[i], refL[i], tolerance) << "frame " << i;
        ASSERT_NEAR(outR[i], refR[i], tolerance) << "frame " << i;
      }
    }
  }
}
} // namespace
