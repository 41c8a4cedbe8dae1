// The saturator stage when the oversampling factor changes between samples of one stretch: each
// sample must get exactly what the literal chain gives it with the factor that sample read, and
// the interpolating and anti-alias filters must end with the literal ones' histories, bit for bit.
#include "dsp/ChainState.h"
#include "tests/common/HalfbandRunAlike.h"
#include "tests/common/RandomSignal.h"
#include "tests/common/SameBits.h"
#include "tests/reference/LiteralChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

namespace
{
constexpr int kStretch = 64;

struct SwitchPattern
{
  const char* name;
  // The frames of the stretch at which the factor changes, and the factor at frame 0.
  std::vector<int> switches;
  bool startsOn;
};

std::vector<int> EveryFrame()
{
  std::vector<int> frames;
  for (int i = 1; i < kStretch; ++i)
    frames.push_back(i);
  return frames;
}

const SwitchPattern kPatterns[] = {
    {"on throughout", {}, true},           {"off throughout", {}, false},
    {"on at frame 1", {1}, false},         {"on at frame 17", {17}, false},
    {"off at frame 32", {32}, true},       {"on at the last frame", {63}, false},
    {"off at the last frame", {63}, true}, {"several switches", {5, 20, 21, 40, 60}, false},
    {"every frame", EveryFrame(), true},
};

std::vector<int32_t> Factors(const SwitchPattern& pattern)
{
  std::vector<int32_t> factor(kStretch);
  bool on = pattern.startsOn;
  for (int i = 0; i < kStretch; ++i)
  {
    if (std::count(pattern.switches.begin(), pattern.switches.end(), i) > 0) on = !on;
    factor[i] = on ? 2 : 0;
  }
  return factor;
}

TEST(SaturatorStage, FactorSwitchesInsideAStretchMatchTheLiteralChain)
{
  auto chain = std::make_unique<ChainState>();
  auto literal = std::make_unique<LiteralChain>();
  // A high drive step, so that the saturator's curve shows in every sample.
  chain->mDrive.store(std::pow(10.0, 0.75));
  literal->mDrive = std::pow(10.0, 0.75);
  NoiseSource noise(41, 2.0);
  std::vector<Double2> shifted(kStretch), saturated(kStretch), expected(kStretch);
  // Every pattern twice, so that each meets histories left by the others.
  for (int round = 0; round < 2; ++round)
  {
    for (const SwitchPattern& pattern : kPatterns)
    {
      const std::vector<int32_t> factor = Factors(pattern);
      noise.Fill(shifted);
      chain->RunSaturatorStage(shifted.data(), factor.data(), saturated.data(), kStretch);
      for (int i = 0; i < kStretch; ++i)
      {
        double sL = 0.0;
        double sR = 0.0;
        literal->SaturatorStage(shifted[i][0], shifted[i][1], factor[i], sL, sR);
        expected[i] = MakeDouble2(sL, sR);
      }
      ASSERT_TRUE(SameBits(saturated, expected)) << pattern.name << ", round " << round;
      for (int c = 0; c < 2; ++c)
      {
        ASSERT_TRUE(SameBits(LaneHistory(chain->mUpFilters, c), literal->mUpFilters[c].mHistory))
            << pattern.name << ", channel " << c << ", up filter history";
        ASSERT_TRUE(
            SameBits(LaneHistory(chain->mDownFilters, c), literal->mDownFilters[c].mHistory))
            << pattern.name << ", channel " << c << ", down filter history";
        ASSERT_EQ(chain->mUpFilters.mDenormalOffset[c], literal->mUpFilters[c].mDenormalOffset)
            << pattern.name;
        ASSERT_EQ(chain->mDownFilters.mDenormalOffset[c], literal->mDownFilters[c].mDenormalOffset)
            << pattern.name;
      }
    }
  }
}
} // namespace
