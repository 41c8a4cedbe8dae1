// How the host splits the stream into blocks must not matter: the same input and the same
// events (oversampling switches, resets) give the same output, bit for bit, whatever the block
// sizes, also when the input holds NaN or infinities; and a NaN or infinity in the input is
// forgotten by the end of the processing chunk of 64 samples that holds it, whatever the block
// sizes.
#include "tests/chain/ChainHarness.h"
#include "tests/common/RandomSignal.h"
#include "tests/common/SameBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace
{
Signals LoudAndQuietNoise(int n, unsigned seed)
{
  Signals s(n);
  NoiseSource noise(seed);
  noise.Fill(s.inL, s.inR);
  for (int i = 0; i < n; ++i)
  {
    // Loud stretches drive the saturator hard, quiet ones keep the offsets in play.
    const double level = (i / 1500) % 3 == 0 ? 3.0 : (i / 1500) % 3 == 1 ? 0.3 : 0.001;
    s.inL[i] *= level;
    s.inR[i] *= level;
  }
  return s;
}

// Block sizes that cover `total` frames: a fixed size, or (size 0) random sizes from 0 to 3000.
std::vector<int> Partition(int total, int size, std::mt19937& rng)
{
  std::vector<int> blocks;
  std::uniform_int_distribution<int> randomSize(0, 3000);
  for (int done = 0; done < total;)
  {
    const int n = std::min(size > 0 ? size : randomSize(rng), total - done);
    blocks.push_back(n);
    done += n;
  }
  return blocks;
}

std::string SizeName(int size)
{
  return size ? "blocks of " + std::to_string(size) : std::string("random blocks");
}

struct Settings
{
  const char* name;
  // Parameter values by index, as the host sets them; empty for the defaults.
  std::vector<std::pair<int, double>> values;
};

const Settings kDefaults{"Defaults", {}};
const Settings kFixed{"Fixed",
                      {{kGain, 8},
                       {kHighBoost, 6.3},
                       {kHighAtten, 2.1},
                       {kLowBoost, 7.5},
                       {kLowAtten, 3.3},
                       {kAtten, -4.5}}};

std::unique_ptr<ObservedVelmo> NewVelmo(const Settings& settings, int oversampling)
{
  auto v = MakeVelmo();
  for (const auto& [index, value] : settings.values)
    v->SetParam(index, value);
  v->SetParam(kOversampling, oversampling);
  return v;
}

// Something that happens between two blocks at a given frame of the stream.
struct Event
{
  enum Kind
  {
    kOversamplingOff,
    kOversamplingOn,
    kReset,
  };
  int frame;
  Kind kind;
};

// Runs the whole stream: the events at their frames, and between them blocks of `size` (0:
// random sizes; the whole stretch between two events in one block when size is the stream's
// length).
void RunStream(ObservedVelmo& v, Signals& s, const std::vector<Event>& events, int size,
               unsigned seed)
{
  std::mt19937 rng(seed);
  int start = 0;
  std::size_t next = 0;
  while (start < s.Size())
  {
    for (; next < events.size() && events[next].frame == start; ++next)
    {
      if (events[next].kind == Event::kReset)
        v.ClearHalfbandStates();
      else
        v.SetParam(kOversampling, events[next].kind == Event::kOversamplingOn ? 1 : 0);
    }
    const int end = next < events.size() ? events[next].frame : s.Size();
    for (int n : Partition(end - start, size, rng))
    {
      v.Run(s, start, n);
      start += n;
    }
  }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(ChainBlockSize, EveryPartitionGivesTheSameOutputBitForBit)
{
  constexpr int kFrames = 24000;
  const Signals input = LoudAndQuietNoise(kFrames, 31);
  for (const Settings* settings : {&kDefaults, &kFixed})
  {
    for (int oversampling : {0, 1})
    {
      Signals whole = input;
      RunStream(*NewVelmo(*settings, oversampling), whole, {}, kFrames, 5);
      for (int size : {1, 7, 64, 512, 4096, 0})
      {
        Signals split = input;
        RunStream(*NewVelmo(*settings, oversampling), split, {}, size, 5);
        const std::string where = std::string(settings->name) + ", oversampling " +
                                  std::to_string(oversampling) + ", " + SizeName(size);
        EXPECT_TRUE(SameBits(split.outL, whole.outL)) << where << ", left";
        EXPECT_TRUE(SameBits(split.outR, whole.outR)) << where << ", right";
      }
    }
  }
}

// Oversampling switched on and off, resets, and bursts of NaN and infinities on either channel,
// at chunk edges and inside chunks, with oversampling on and off.
TEST(ChainBlockSize, EventsAndNonFiniteBurstsGiveTheSameOutputForEveryPartition)
{
  constexpr int kFrames = 30000;
  Signals input = LoudAndQuietNoise(kFrames, 33);
  const struct
  {
    int frame;
    bool left;
    double value;
  } bursts[] = {
      {1000, true, kNaN},   {1063, true, kInf},  {1064, false, -kInf}, // oversampling off
      {4095, true, kNaN},   {4159, false, kNaN},                       // on, chunk edges
      {5001, true, kInf},   {5002, true, -kInf}, {5003, false, kNaN},  // on, mid-chunk
      {9030, true, kNaN},                                              // just after a reset
      {14999, false, kInf}, {15000, true, kNaN},                       // at a switch
      {22222, true, -kInf}, {22223, true, kNaN},                       // off again
  };
  for (const auto& b : bursts)
    (b.left ? input.inL : input.inR)[b.frame] = b.value;
  const std::vector<Event> events = {
      {3000, Event::kOversamplingOn},   {9000, Event::kReset},           {9001, Event::kReset},
      {15000, Event::kOversamplingOff}, {17003, Event::kOversamplingOn}, {20000, Event::kReset},
      {20000, Event::kOversamplingOff}, {26000, Event::kOversamplingOn},
  };

  Signals whole = input;
  RunStream(*NewVelmo(kFixed, 0), whole, events, kFrames, 8);
  for (int size : {1, 7, 64, 100, 4096, 0})
  {
    Signals split = input;
    RunStream(*NewVelmo(kFixed, 0), split, events, size, 8);
    EXPECT_TRUE(SameBits(split.outL, whole.outL)) << SizeName(size) << ", left";
    EXPECT_TRUE(SameBits(split.outR, whole.outR)) << SizeName(size) << ", right";
  }
  // The bursts were forgotten: the end of the stream is finite.
  for (int i = kFrames - 1000; i < kFrames; ++i)
    ASSERT_TRUE(std::isfinite(whole.outL[i]) && std::isfinite(whole.outR[i])) << i;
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

const PoisonCase kPoisonCases[] = {
    {"NaN early", {{10, kNaN}}},
    {"NaN at the end of a chunk", {{4095, kNaN}}},
    {"NaN at the start of a chunk", {{40000, kNaN}}},
    {"+Inf", {{12345, kInf}}},
    {"-Inf at the end of a chunk", {{70015, -kInf}}},
    {"+Inf then -Inf", {{30000, kInf}, {30003, -kInf}}},
    {"a burst over three chunks", {{50000, kNaN}, {50001, kInf}, {50050, -kInf}, {50117, kNaN}}},
};

TEST(ChainBlockSize, NonFiniteInputIsForgottenByTheEndOfItsChunk)
{
  constexpr int kFrames = 100000;
  constexpr int kChunk = 64;
  const Signals input = LoudAndQuietNoise(kFrames, 32);
  for (int oversampling : {0, 1})
  {
    for (int size : {kFrames, 4096, 1, 7, 0})
    {
      Signals clean = input;
      auto cleanVelmo = NewVelmo(kDefaults, oversampling);
      RunStream(*cleanVelmo, clean, {}, size, 6);
      for (const PoisonCase& c : kPoisonCases)
      {
        const std::string where = std::string(c.name) + ", oversampling " +
                                  std::to_string(oversampling) + ", " + SizeName(size);
        Signals poisoned = input;
        for (const Poison& p : c.samples)
          poisoned.inL[p.frame] = p.value;
        auto v = NewVelmo(kDefaults, oversampling);
        RunStream(*v, poisoned, {}, size, 6);

        const int firstBad = c.samples.front().frame;
        const int lastBad = c.samples.back().frame;
        EXPECT_TRUE(SameBits(std::span(poisoned.outL).first(firstBad),
                             std::span(clean.outL).first(firstBad)))
            << where;
        // Chunks are counted from the object's first sample. Every filter that took up a bad
        // value is cleared at the end of its chunk, so nothing non-finite is left to come out
        // (a value that the decimator's delay still held then never comes out at all).
        const int chunkEnd = (lastBad / kChunk + 1) * kChunk;
        const auto late = std::find_if(poisoned.outL.begin() + chunkEnd, poisoned.outL.end(),
                                       [](double x) { return !std::isfinite(x); });
        EXPECT_EQ(late, poisoned.outL.end())
            << where << ": not finite at frame " << late - poisoned.outL.begin();
        // The other channel never noticed, and every offset kept its place in its alternation.
        EXPECT_TRUE(SameBits(poisoned.outR, clean.outR)) << where;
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
