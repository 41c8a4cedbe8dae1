// How the host splits the stream into blocks must not matter: the same input gives the same
// output, bit for bit, whatever the block sizes, and a NaN or infinity in the input is forgotten
// within a bounded number of samples after it, whatever the block sizes.
#include "tests/chain/ChainHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
struct Stream
{
  std::vector<double> inL, inR, outL, outR;
  explicit Stream(int n) : inL(n, 0.0), inR(n, 0.0), outL(n, 0.0), outR(n, 0.0) {}
  int Size() const { return static_cast<int>(inL.size()); }
};

Stream Noise(int n, unsigned seed)
{
  Stream s(n);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> dist(-1.0, 1.0);
  for (int i = 0; i < n; ++i)
  {
    // Loud stretches drive the saturator hard, quiet ones keep the offsets in play.
    const double level = (i / 1500) % 3 == 0 ? 3.0 : (i / 1500) % 3 == 1 ? 0.3 : 0.001;
    s.inL[i] = level * dist(rng);
    s.inR[i] = level * dist(rng);
  }
  return s;
}

// Block sizes that cover the stream: a fixed size, or (size 0) random sizes from 0 to 3000.
std::vector<int> Partition(int total, int size, unsigned seed)
{
  std::vector<int> blocks;
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> randomSize(0, 3000);
  for (int done = 0; done < total;)
  {
    const int n = std::min(size > 0 ? size : randomSize(rng), total - done);
    blocks.push_back(n);
    done += n;
  }
  return blocks;
}

void RunBlocks(ObservedVelmo& v, Stream& s, const std::vector<int>& blocks)
{
  int start = 0;
  for (int n : blocks)
  {
    v.Run(s.inL, s.inR, s.outL, s.outR, start, n);
    start += n;
  }
}

bool SameBits(double a, double b)
{
  return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

struct Settings
{
  const char* name;
  // Parameter values by index, as the host sets them; empty for the defaults.
  std::vector<std::pair<int, double>> values;
};

const Settings kSettings[] = {
    {"Defaults", {}},
    {"Fixed",
     {{kGain, 8},
      {kHighBoost, 6.3},
      {kHighAtten, 2.1},
      {kLowBoost, 7.5},
      {kLowAtten, 3.3},
      {kAtten, -4.5}}},
};

std::unique_ptr<ObservedVelmo> NewVelmo(const Settings& settings, int oversampling)
{
  auto v = MakeVelmo();
  for (const auto& [index, value] : settings.values)
    v->SetParam(index, value);
  v->SetParam(kOversampling, oversampling);
  return v;
}

TEST(ChainBlockSize, EveryPartitionGivesTheSameOutputBitForBit)
{
  constexpr int kFrames = 24000;
  const Stream input = Noise(kFrames, 31);
  const int sizes[] = {1, 7, 64, 512, 4096, 0};
  for (const Settings& settings : kSettings)
  {
    for (int oversampling : {0, 1})
    {
      Stream whole = input;
      RunBlocks(*NewVelmo(settings, oversampling), whole, {kFrames});
      for (int size : sizes)
      {
        Stream split = input;
        RunBlocks(*NewVelmo(settings, oversampling), split, Partition(kFrames, size, 5));
        const std::string where = std::string(settings.name) + ", oversampling " +
                                  std::to_string(oversampling) + ", blocks of " +
                                  (size ? std::to_string(size) : std::string("random size"));
        int differing = 0;
        int first = -1;
        for (int i = 0; i < kFrames; ++i)
        {
          if (!SameBits(split.outL[i], whole.outL[i]) || !SameBits(split.outR[i], whole.outR[i]))
          {
            if (first < 0) first = i;
            ++differing;
          }
        }
        EXPECT_EQ(differing, 0) << where << ": first difference at frame " << first;
      }
    }
  }
}

// Recovery from non-finite input.
struct Poison
{
  int frame;
  double value;
};

struct PoisonCase
{
  const char* name;
  std::vector<Poison> samples;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

const PoisonCase kPoisonCases[] = {
    {"NaN early", {{10, kNaN}}},
    {"NaN at the end of a chunk", {{4095, kNaN}}},
    {"NaN at the start of a chunk", {{40000, kNaN}}},
    {"+Inf", {{12345, kInf}}},
    {"-Inf", {{70001, -kInf}}},
    {"+Inf then -Inf", {{30000, kInf}, {30003, -kInf}}},
    {"a burst", {{50000, kNaN}, {50001, kInf}, {50050, -kInf}, {50117, kNaN}}},
};

TEST(ChainBlockSize, NonFiniteInputIsForgottenWithinAChunkAndTheFiltersLength)
{
  constexpr int kFrames = 100000;
  const Stream input = Noise(kFrames, 32);
  // Host block sizes, the whole stream in one block first.
  const int sizes[] = {kFrames, 4096, 1, 7, 0};
  for (int oversampling : {0, 1})
  {
    // Once the last bad sample has left the filters (the decimator's 65 taps at twice the rate,
    // and with oversampling the two 129-tap filters too), one chunk of 64 samples at most.
    const int taps = oversampling ? 65 + 129 + 129 : 65;
    const int bound = 64 + (taps + 1) / 2;
    for (int size : sizes)
    {
      Stream clean = input;
      auto cleanVelmo = NewVelmo(kSettings[0], oversampling);
      RunBlocks(*cleanVelmo, clean, Partition(kFrames, size, 6));
      for (const PoisonCase& c : kPoisonCases)
      {
        const std::string where = std::string(c.name) + ", oversampling " +
                                  std::to_string(oversampling) + ", blocks of " +
                                  (size ? std::to_string(size) : std::string("random size"));
        Stream poisoned = input;
        for (const Poison& p : c.samples)
          poisoned.inL[p.frame] = p.value;
        auto v = NewVelmo(kSettings[0], oversampling);
        RunBlocks(*v, poisoned, Partition(kFrames, size, 6));

        const int firstBad = c.samples.front().frame;
        const int lastBad = c.samples.back().frame;
        for (int i = 0; i < firstBad; ++i)
          ASSERT_TRUE(SameBits(poisoned.outL[i], clean.outL[i])) << where << ", frame " << i;
        int lastNonFinite = -1;
        for (int i = 0; i < kFrames; ++i)
          if (!std::isfinite(poisoned.outL[i])) lastNonFinite = i;
        EXPECT_LT(lastNonFinite, lastBad + bound) << where;
        // The other channel never noticed, and every offset kept its place in its alternation.
        for (int i = 0; i < kFrames; ++i)
          ASSERT_TRUE(SameBits(poisoned.outR[i], clean.outR[i])) << where << ", frame " << i;
        EXPECT_EQ(v->mDenormalOffset, cleanVelmo->mDenormalOffset) << where;
        for (int lane = 0; lane < 2; ++lane)
        {
          EXPECT_EQ(v->mUpFilters.mDenormalOffset[lane],
                    cleanVelmo->mUpFilters.mDenormalOffset[lane])
              << where;
          EXPECT_EQ(v->mDownFilters.mDenormalOffset[lane],
                    cleanVelmo->mDownFilters.mDenormalOffset[lane])
              << where;
        }
        // The sections forget the cleared history as their responses decay.
        EXPECT_NEAR(poisoned.outL[kFrames - 1], clean.outL[kFrames - 1], 1e-9) << where;
      }
    }
  }
}
} // namespace
