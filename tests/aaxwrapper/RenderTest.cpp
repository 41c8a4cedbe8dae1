// The render procedure: float blocks to and from the signal chain, mono through a zeroed second
// channel, the master bypass delayed by the reported latency, the reset when the block grows,
// and the latency setter.
#include "tests/aaxwrapper/WrapperFixture.h"

#include <gtest/gtest.h>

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

    if (!c.byFlag)
      plug.SetParameterNormalizedValue("MasterBypassID", 1.0);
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

// Every history value of the six halfband objects, and of the recursive sections.
std::vector<double> HalfbandState(const Velmo& v)
{
  std::vector<double> s;
  for (const StereoHalfbandFilter* f : {&v.mUpFilters, &v.mDownFilters})
  {
    for (int k = 0; k < StereoHalfbandFilter::kTapCount; ++k)
      for (int lane = 0; lane < 2; ++lane)
        s.push_back(GetLane(f->History(k), lane));
    for (int lane = 0; lane < 2; ++lane)
      s.push_back(GetLane(f->mDenormalOffset, lane));
  }
  for (int k = 0; k < StereoHalfbandDecimator::kTapCount; ++k)
    for (int lane = 0; lane < 2; ++lane)
      s.push_back(GetLane(v.mDecimators.History(k), lane));
  return s;
}

std::vector<double> SectionState(const Velmo& v)
{
  std::vector<double> s;
  for (const auto* f : {&static_cast<const BasicSecondOrderSection<Double2>&>(v.mLowFilters),
                        &static_cast<const BasicSecondOrderSection<Double2>&>(v.mHighBoostFilters),
                        &static_cast<const BasicSecondOrderSection<Double2>&>(v.mGainFilters)})
    for (const Double2 x : {f->mX1, f->mX2, f->mY1, f->mY2})
      for (int lane = 0; lane < 2; ++lane)
        s.push_back(GetLane(x, lane));
  for (const Double2 x : {v.mHighAttenFilters.mX1, v.mHighAttenFilters.mY1})
    for (int lane = 0; lane < 2; ++lane)
      s.push_back(GetLane(x, lane));
  s.push_back(v.mDenormalOffset);
  return s;
}

bool Cleared(const std::vector<double>& halfband)
{
  // Histories zero; the two offsets of each filter keep their magnitude.
  std::size_t i = 0;
  for (int filter = 0; filter < 2; ++filter)
  {
    for (int k = 0; k < 2 * StereoHalfbandFilter::kTapCount; ++k)
      if (halfband[i++] != 0.0)
        return false;
    i += 2;
  }
  for (; i < halfband.size(); ++i)
    if (halfband[i] != 0.0)
      return false;
  return true;
}

// A block longer than any before raises the block size and clears the halfband filters before
// it; the recursive sections, the chain offset and every smaller or equal block are left alone.
TEST(BlockGrowth, ResetsOnlyTheHalfbandFiltersAndOnlyWhenTheBlockGrows)
{
  InitialisedProbe probe;
  ProbeVelmo& plug = *probe.plug;
  plug.SetParameterNormalizedValue("7", 1.0); // the up and down filters then carry history too

  std::vector<double> halfbandAtEntry, sectionsAtEntry;
  plug.beforeBlock = [&](iplug::sample**, int)
  {
    halfbandAtEntry = HalfbandState(plug);
    sectionsAtEntry = SectionState(plug);
  };

  const struct
  {
    int frames;
    bool resets;
  } blocks[] = {{256, true}, {256, false}, {128, false}, {0, false},
                {512, true}, {512, false}, {300, false}};
  unsigned seed = 1;
  for (const auto& b : blocks)
  {
    SCOPED_TRACE(b.frames);
    const std::vector<double> halfbandBefore = HalfbandState(plug);
    const std::vector<double> sectionsBefore = SectionState(plug);
    plug.events.clear();
    HostBlock block(2, Noise(b.frames, seed), Noise(b.frames, seed + 1));
    seed += 2;
    ASSERT_EQ(block.RenderThrough(plug), AAX_SUCCESS);

    EXPECT_EQ(plug.events, b.resets ? "RP" : "P");
    EXPECT_EQ(sectionsAtEntry, sectionsBefore);
    if (b.resets)
    {
      EXPECT_TRUE(Cleared(halfbandAtEntry));
      // The offsets keep their signs through the reset.
      EXPECT_EQ(halfbandAtEntry[2 * StereoHalfbandFilter::kTapCount],
                halfbandBefore[2 * StereoHalfbandFilter::kTapCount]);
    }
    else
    {
      EXPECT_EQ(halfbandAtEntry, halfbandBefore);
    }
    EXPECT_EQ(Cleared(HalfbandState(plug)), b.frames == 0 && Cleared(halfbandBefore));
  }
  EXPECT_EQ(plug.GetBlockSize(), 512);
}
} // namespace
