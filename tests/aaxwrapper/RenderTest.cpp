// The render procedure: float blocks to and from the signal chain, mono through a zeroed second
// channel, the master bypass delayed by the reported latency, the reset when the block grows,
// and the latency setter.
#include "tests/aaxwrapper/WrapperFixture.h"
#include "tests/common/HalfbandRunAlike.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace aaxtest;

// The chain run directly on a twin instance, in double precision, as the reference.
void RunTwin(ProbeVelmo& twin, const std::vector<float>& left, const std::vector<float>& right,
             std::vector<double>& outL, std::vector<double>& outR)
{
  std::vector<double> inL(left.begin(), left.end()), inR(right.begin(), right.end());
  outL.assign(left.size(), 0.0);
  outR.assign(left.size(), 0.0);
  double* in[2] = {inL.data(), inR.data()};
  double* out[2] = {outL.data(), outR.data()};
  twin.RunSignalChain(in, out, static_cast<int>(left.size()));
}

TEST(Render, ChannelsGoThroughTheChainInDoublePrecision)
{
  for (const int channels : {1, 2})
  {
    SCOPED_TRACE(channels == 1 ? "mono" : "stereo");
    InitialisedProbe probe, twin;
    unsigned seed = 1;
    for (const int frames : {256, 256, 100, 0, 256})
    {
      HostBlock block(channels, Noise(frames, seed), Noise(frames, seed + 100));
      ++seed;
      ASSERT_EQ(block.RenderThrough(*probe.plug), AAX_SUCCESS);

      // A mono host's second channel is silence to the chain, and its output goes nowhere.
      const std::vector<float> right =
          channels == 2 ? block.in[1] : std::vector<float>(block.in[0].size(), 0.f);
      std::vector<double> outL, outR;
      RunTwin(*twin.plug, block.in[0], right, outL, outR);
      for (int i = 0; i < frames; ++i)
      {
        ASSERT_EQ(block.out[0][i], static_cast<float>(outL[i])) << "frame " << i;
        const float expectedRight = channels == 2 ? static_cast<float>(outR[i]) : -7.f;
        ASSERT_EQ(block.out[1][i], expectedRight) << "frame " << i;
      }
    }
    EXPECT_EQ(probe.controller.latencies, twin.controller.latencies);
  }
}

TEST(Render, AMonoBlockGivesTheChainAZeroedSecondInput)
{
  InitialisedProbe probe;
  bool secondInputSilent = false;
  probe.plug->beforeBlock = [&](iplug::sample** inputs, int nFrames)
  {
    secondInputSilent = true;
    for (int i = 0; i < nFrames; ++i)
      secondInputSilent = secondInputSilent && inputs[1][i] == 0.0;
  };

  HostBlock stereo(2, Noise(128, 3), Noise(128, 4));
  ASSERT_EQ(stereo.RenderThrough(*probe.plug), AAX_SUCCESS);
  EXPECT_FALSE(secondInputSilent);
  // The scratch buffer the stereo block filled is silent again for a mono block.
  HostBlock mono(1, Noise(128, 5), Noise(128, 6));
  ASSERT_EQ(mono.RenderThrough(*probe.plug), AAX_SUCCESS);
  EXPECT_TRUE(secondInputSilent);
}

std::vector<float> Concatenate(const std::vector<std::vector<float>>& parts)
{
  std::vector<float> all;
  for (const auto& p : parts)
    all.insert(all.end(), p.begin(), p.end());
  return all;
}

// Under the master bypass the chain does not run and the output is the input delayed by the
// latency last reported; a latency change starts the delay line from silence.
TEST(MasterBypass, OutputsTheInputDelayedByTheReportedLatency)
{
  const struct
  {
    const char* what;
    double oversampling, engaged;
    bool byFlag; // the block's own flag instead of the bypass parameter
    int latency;
  } cases[] = {
      {"engaged", 0.0, 1.0, false, 16},
      {"engaged with oversampling", 1.0, 1.0, false, 80},
      {"engaged, by the block's flag", 0.0, 1.0, true, 16},
      {"disengaged", 0.0, 0.0, false, 0},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.what);
    InitialisedProbe probe;
    ProbeVelmo& plug = *probe.plug;
    plug.SetParameterNormalizedValue("7", c.oversampling);
    plug.SetParameterNormalizedValue("8", c.engaged);

    HostBlock first(2, Noise(64, 1), Noise(64, 2));
    ASSERT_EQ(first.RenderThrough(plug), AAX_SUCCESS);
    EXPECT_EQ(probe.controller.latencies,
              c.latency ? std::vector<std::int32_t>{c.latency} : std::vector<std::int32_t>{});
    std::int32_t latency = -1;
    EXPECT_EQ(plug.GetSignalLatency(&latency), AAX_SUCCESS);
    EXPECT_EQ(latency, c.latency);

    if (!c.byFlag) plug.SetParameterNormalizedValue("MasterBypassID", 1.0);
    const std::string eventsBefore = plug.events;
    std::vector<std::vector<float>> in[2], out[2];
    unsigned seed = 10;
    for (const int frames : {50, 7, 200})
    {
      HostBlock block(2, Noise(frames, seed), Noise(frames, seed + 1));
      seed += 2;
      block.context.fMasterBypass = c.byFlag;
      ASSERT_EQ(block.RenderThrough(plug), AAX_SUCCESS);
      for (int ch = 0; ch < 2; ++ch)
      {
        in[ch].push_back(block.in[ch]);
        out[ch].push_back(block.out[ch]);
      }
    }
    // Resets for the growing block, but no block processing.
    EXPECT_EQ(plug.events.find('P', eventsBefore.size()), std::string::npos) << plug.events;
    EXPECT_EQ(probe.controller.latencies.size(), c.latency ? 1u : 0u);

    for (int ch = 0; ch < 2; ++ch)
    {
      const std::vector<float> x = Concatenate(in[ch]), y = Concatenate(out[ch]);
      for (std::size_t n = 0; n < y.size(); ++n)
        ASSERT_EQ(y[n], n < static_cast<std::size_t>(c.latency) ? 0.f : x[n - c.latency])
            << "channel " << ch << " frame " << n;
    }
  }
}

TEST(MasterBypass, ContinuesFromTheInputHeardBeforeIt)
{
  InitialisedProbe probe;
  ProbeVelmo& plug = *probe.plug;
  HostBlock settle(2, Noise(64, 1), Noise(64, 2));
  ASSERT_EQ(settle.RenderThrough(plug), AAX_SUCCESS); // reports 16
  HostBlock processed(2, Noise(64, 3), Noise(64, 4));
  ASSERT_EQ(processed.RenderThrough(plug), AAX_SUCCESS);

  plug.SetParameterNormalizedValue("MasterBypassID", 1.0);
  HostBlock bypassed(2, Noise(64, 5), Noise(64, 6));
  ASSERT_EQ(bypassed.RenderThrough(plug), AAX_SUCCESS);
  for (int ch = 0; ch < 2; ++ch)
    for (int n = 0; n < 64; ++n)
      ASSERT_EQ(bypassed.out[ch][n], n < 16 ? processed.in[ch][48 + n] : bypassed.in[ch][n - 16])
          << "channel " << ch << " frame " << n;

  // Back from the bypass the chain runs again.
  plug.SetParameterNormalizedValue("MasterBypassID", 0.0);
  plug.events.clear();
  HostBlock after(2, Noise(64, 7), Noise(64, 8));
  ASSERT_EQ(after.RenderThrough(plug), AAX_SUCCESS);
  EXPECT_EQ(plug.events, "P");
}

TEST(LatencySetter, TellsTheHostStoresAndRestartsTheDelayLine)
{
  InitialisedProbe probe;
  ProbeVelmo& plug = *probe.plug;
  plug.SetParameterNormalizedValue("MasterBypassID", 1.0);
  plug.SetLatency(16);
  HostBlock fill(2, Noise(32, 1), Noise(32, 2)); // leaves the line full of signal
  ASSERT_EQ(fill.RenderThrough(plug), AAX_SUCCESS);

  plug.SetLatency(24);
  EXPECT_EQ(probe.controller.latencies, (std::vector<std::int32_t>{16, 24}));
  EXPECT_EQ(plug.GetLatency(), 24);
  std::int32_t latency = 0;
  EXPECT_EQ(plug.GetSignalLatency(&latency), AAX_SUCCESS);
  EXPECT_EQ(latency, 24);

  HostBlock block(2, Noise(40, 3), Noise(40, 4));
  ASSERT_EQ(block.RenderThrough(plug), AAX_SUCCESS);
  for (int ch = 0; ch < 2; ++ch)
    for (int n = 0; n < 40; ++n)
      ASSERT_EQ(block.out[ch][n], n < 24 ? 0.f : block.in[ch][n - 24]) << ch << " " << n;

  plug.SetLatency(0);
  HostBlock direct(2, Noise(40, 5), Noise(40, 6));
  ASSERT_EQ(direct.RenderThrough(plug), AAX_SUCCESS);
  EXPECT_EQ(direct.out[0], direct.in[0]);
  EXPECT_EQ(direct.out[1], direct.in[1]);
}

// The chain's halfband objects, as the block processing finds them. Reading them through this
// one place keeps the checks below independent of how the plug-in names its members.
constexpr int kFilterTaps = 129;
constexpr int kDecimatorTaps = 65;

// Every history value of the six halfband objects (left and right lanes), then the four offsets
// of the up and down filters (up left, up right, down left, down right).
std::vector<double> HalfbandState(const HalfbandObjects& h)
{
  std::vector<double> s;
  for (const StereoHalfbandFilter* f : {&h.up, &h.down})
    for (int k = 0; k < kFilterTaps; ++k)
      for (int lane = 0; lane < 2; ++lane)
        s.push_back(GetLane(f->History(k), lane));
  for (int k = 0; k < kDecimatorTaps; ++k)
    for (int lane = 0; lane < 2; ++lane)
      s.push_back(GetLane(h.decimators.History(k), lane));
  for (const StereoHalfbandFilter* f : {&h.up, &h.down})
    for (int lane = 0; lane < 2; ++lane)
      s.push_back(GetLane(f->mDenormalOffset, lane));
  return s;
}
std::vector<double> HalfbandState(const Velmo& v)
{
  return HalfbandState(HalfbandObjects(v));
}

constexpr std::size_t kHistoryValues = 2 * (2 * kFilterTaps + kDecimatorTaps);

std::vector<double> Offsets(const std::vector<double>& halfband)
{
  return {halfband.begin() + kHistoryValues, halfband.end()};
}

// Every history value is +0.0.
bool HistoriesCleared(const std::vector<double>& halfband)
{
  for (std::size_t i = 0; i < kHistoryValues; ++i)
    if (halfband[i] != 0.0 || std::signbit(halfband[i])) return false;
  return true;
}

// What the reset leaves alone: the recursive sections (histories and coefficients), the chain
// offset, the range maps and the parameter-derived members.
std::vector<double> UntouchedState(const Velmo& v)
{
  std::vector<double> s;
  const auto add = [&s](Double2 x)
  {
    for (int lane = 0; lane < 2; ++lane)
      s.push_back(GetLane(x, lane));
  };
  for (const auto* f : {&static_cast<const BasicSecondOrderSection<Double2>&>(v.mLowFilters),
                        &static_cast<const BasicSecondOrderSection<Double2>&>(v.mHighBoostFilters),
                        &static_cast<const BasicSecondOrderSection<Double2>&>(v.mGainFilters)})
    for (const Double2 x :
         {f->mX1, f->mX2, f->mY1, f->mY2, f->mA0, f->mA1, f->mA2, f->mB0, f->mB1, f->mB2})
      add(x);
  const auto& ha = v.mHighAttenFilters;
  for (const Double2 x : {ha.mX1, ha.mY1, ha.mA0, ha.mA1, ha.mB0, ha.mB1})
    add(x);
  s.push_back(v.mDenormalOffset);
  for (const RangeMap* m : {&v.mHighBoostMap, &v.mHighAttenMap, &v.mLowBoostMap, &v.mLowAttenMap})
    for (const double x : {m->mValue, m->mInMin, m->mInMax, m->mOutMin, m->mOutMax, m->mResult})
      s.push_back(x);
  for (const auto* m : {&v.mHighBoost, &v.mHighAtten, &v.mLowBoost, &v.mLowAtten, &v.mOutputGain,
                        &v.mDrive, &v.mGainFilterAmount})
    s.push_back(m->load());
  for (const auto* m : {&v.mEngaged, &v.mOversamplingFactor, &v.mEngagedLatency})
    s.push_back(m->load());
  return s;
}

// A block longer than any before raises the block size and clears the six halfband objects
// before it: histories to zero, each filter's offset keeping its value and sign, and the objects
// then running as cleared ones. The recursive sections, the chain offset, the range maps and
// the parameter-derived members are left alone, and every smaller or equal block resets nothing.
TEST(BlockGrowth, ResetsOnlyTheHalfbandFiltersAndOnlyWhenTheBlockGrows)
{
  InitialisedProbe probe;
  ProbeVelmo& plug = *probe.plug;
  plug.SetParameterNormalizedValue("7", 1.0); // the up and down filters then carry history too

  std::vector<double> halfbandAtEntry, untouchedAtEntry;
  std::unique_ptr<HalfbandObjects> objectsAtEntry;
  int latencyAtEntry = -1;
  plug.beforeBlock = [&](iplug::sample**, int)
  {
    objectsAtEntry = std::make_unique<HalfbandObjects>(plug);
    halfbandAtEntry = HalfbandState(*objectsAtEntry);
    untouchedAtEntry = UntouchedState(plug);
    latencyAtEntry = plug.GetLatency();
  };

  const struct
  {
    int frames;
    bool resets;
  } blocks[] = {{256, true}, {256, false}, {128, false}, {0, false}, {3, false},
                {512, true}, {512, false}, {300, false}, {513, true}};
  unsigned seed = 1;
  for (const auto& b : blocks)
  {
    SCOPED_TRACE(b.frames);
    const std::vector<double> halfbandBefore = HalfbandState(plug);
    const std::vector<double> untouchedBefore = UntouchedState(plug);
    const int latencyBefore = plug.GetLatency();
    plug.events.clear();
    HostBlock block(2, Noise(b.frames, seed), Noise(b.frames, seed + 1));
    seed += 2;
    ASSERT_EQ(block.RenderThrough(plug), AAX_SUCCESS);

    EXPECT_EQ(plug.events, b.resets ? "RP" : "P");
    ASSERT_NE(objectsAtEntry, nullptr);
    EXPECT_EQ(untouchedAtEntry, untouchedBefore);
    EXPECT_EQ(latencyAtEntry, latencyBefore);
    if (b.resets)
    {
      if (&b != &blocks[0]) // later growths find history to clear
      {
        ASSERT_FALSE(HistoriesCleared(halfbandBefore));
      }
      EXPECT_TRUE(HistoriesCleared(halfbandAtEntry));
      // All four offsets keep magnitude and sign, lane by lane, so the alternation goes on.
      const std::vector<double> offsets = Offsets(halfbandAtEntry);
      EXPECT_EQ(offsets, Offsets(halfbandBefore));
      for (const double o : offsets)
        EXPECT_EQ(std::fabs(o), 1e-15);
      EXPECT_TRUE(RunLikeClearedObjects(*objectsAtEntry));
    }
    else
    {
      EXPECT_EQ(halfbandAtEntry, halfbandBefore);
    }
    objectsAtEntry.reset();
  }
  EXPECT_EQ(plug.GetBlockSize(), 513);
}
} // namespace
