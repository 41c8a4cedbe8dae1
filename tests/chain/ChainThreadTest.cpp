// One thread changes every parameter by the host road while another processes blocks: the
// parameter-derived members are the only traffic between them, and it must be race-free (run
// under ThreadSanitizer in the thread-sanitizer configuration). Where the changes land between
// blocks, the result must be exactly what one thread making the same changes gets, and what the
// literal chain gives for them.
#include "tests/chain/ChainHarness.h"
#include "tests/common/RandomSignal.h"
#include "tests/common/SameBits.h"
#include "tests/reference/LiteralChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <random>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace
{
TEST(ChainThreads, HostChangesWhileTheAudioThreadProcesses)
{
  auto velmo = MakeVelmo();
  std::atomic<bool> hostStarted{false};
  std::atomic<bool> audioDone{false};

  // Bounded: stops when the audio side is done, or after a fixed number of changes.
  std::thread host(
      [&]
      {
        const char* ids[] = {"1", "2", "3", "4", "5", "6", "7", "8"};
        hostStarted = true;
        for (int i = 0; i < 5000000 && !audioDone.load(); ++i)
          velmo->UpdateParameterFromHost(ids[i % 8], (i * 37 % 101) / 100.0);
      });
  while (!hostStarted.load())
    std::this_thread::yield();

  std::vector<double> inL(256), inR(256), outL(256), outR(256);
  for (int i = 0; i < 256; ++i)
  {
    inL[i] = std::sin(0.05 * i);
    inR[i] = std::cos(0.03 * i);
  }
  double* in[2] = {inL.data(), inR.data()};
  double* out[2] = {outL.data(), outR.data()};
  bool finite = true;
  for (int block = 0; block < 300; ++block)
  {
    velmo->RunSignalChain(in, out, 256);
    for (int i = 0; i < 256; ++i)
      finite = finite && std::isfinite(outL[i]) && std::isfinite(outR[i]);
  }
  audioDone = true;
  host.join();
  EXPECT_TRUE(finite);
  const int latency = velmo->GetLatency();
  EXPECT_TRUE(latency == 0 || latency == 16 || latency == 80) << latency;
}

struct Change
{
  int index;
  double normalized;
};

// A block of the automation run: the changes made before it, its frame count and its input.
struct Block
{
  std::vector<Change> changes;
  int frames;
  std::vector<double> inL, inR;
};

std::vector<Block> AutomationRun()
{
  std::mt19937 rng(51);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::uniform_int_distribution<int> frames(0, 600);
  NoiseSource noise(53);
  std::uniform_int_distribution<int> index(0, kParamCount - 1);
  std::vector<Block> blocks(400);
  for (std::size_t b = 0; b < blocks.size(); ++b)
  {
    Block& block = blocks[b];
    const int changes = static_cast<int>(unit(rng) * 4);
    for (int c = 0; c < changes; ++c)
      block.changes.push_back({index(rng), unit(rng)});
    // Engaged most of the time, so that the processed output is what gets compared.
    if (b % 40 == 0) block.changes.push_back({kBypass, 1.0});
    block.frames = frames(rng);
    const double level = b % 3 == 0 ? 0.01 : 3.0 * unit(rng);
    for (int i = 0; i < block.frames; ++i)
    {
      block.inL.push_back(level * noise());
      block.inR.push_back(level * noise());
    }
  }
  return blocks;
}

// What the audio side sees of a run: every output sample and the latency after each block.
struct Outcome
{
  std::vector<double> outL, outR;
  std::vector<int> latency;
};

void ProcessBlock(ObservedVelmo& velmo, const Block& block, Outcome& outcome)
{
  std::vector<double> outL(block.frames), outR(block.frames);
  double* in[2] = {const_cast<double*>(block.inL.data()), const_cast<double*>(block.inR.data())};
  double* out[2] = {outL.data(), outR.data()};
  velmo.RunSignalChain(in, out, block.frames);
  outcome.outL.insert(outcome.outL.end(), outL.begin(), outL.end());
  outcome.outR.insert(outcome.outR.end(), outR.begin(), outR.end());
  outcome.latency.push_back(velmo.GetLatency());
}

void MakeChanges(ObservedVelmo& velmo, const Block& block)
{
  for (const Change& c : block.changes)
    velmo.UpdateParameterFromHost(std::to_string(c.index + 1).c_str(), c.normalized);
}

TEST(ChainThreads, ChangesBetweenBlocksFromTheHostThreadMatchOneThread)
{
  const std::vector<Block> blocks = AutomationRun();

  // One thread: each block's changes, then the block; the literal chain alongside.
  auto single = MakeVelmo();
  LiteralChain literal;
  Outcome expected;
  std::vector<double> literalL, literalR;
  std::vector<int32_t> literalEngaged;
  for (const Block& block : blocks)
  {
    MakeChanges(*single, block);
    for (const Change& c : block.changes)
      literal.ApplyParameter(c.index, single->GetParam(c.index)->Value());
    ProcessBlock(*single, block, expected);
    std::vector<double> refL(block.frames), refR(block.frames);
    double* in[2] = {const_cast<double*>(block.inL.data()), const_cast<double*>(block.inR.data())};
    double* ref[2] = {refL.data(), refR.data()};
    literal.Process(in, ref, block.frames);
    literalL.insert(literalL.end(), refL.begin(), refL.end());
    literalR.insert(literalR.end(), refR.begin(), refR.end());
    literalEngaged.insert(literalEngaged.end(), block.frames, literal.mEngaged);
    ASSERT_EQ(expected.latency.back(), literal.mLatency);
  }
  for (std::size_t i = 0; i < literalL.size(); ++i)
  {
    // Processed samples agree to rounding (the sections' arithmetic is arranged differently),
    // passed-through ones bit for bit.
    if (!literalEngaged[i])
    {
      ASSERT_TRUE(SameBits(expected.outL[i], literalL[i])) << "sample " << i;
      ASSERT_TRUE(SameBits(expected.outR[i], literalR[i])) << "sample " << i;
      continue;
    }
    const double tolerance = 1e-10 * std::max(1.0, literal.mOutputGain);
    ASSERT_NEAR(expected.outL[i], literalL[i], tolerance) << "sample " << i;
    ASSERT_NEAR(expected.outR[i], literalR[i], tolerance) << "sample " << i;
  }
  // The run went through both oversampling settings and both engage states.
  const std::vector<int>& l = expected.latency;
  EXPECT_TRUE(std::count(l.begin(), l.end(), 16) && std::count(l.begin(), l.end(), 80) &&
              std::count(l.begin(), l.end(), 0));

  // Two threads: the host thread makes block b's changes, then the audio thread processes block
  // b, then the host thread goes on; turn 2b is the host's, 2b + 1 the audio thread's.
  auto threaded = MakeVelmo();
  std::atomic<int> turn{0};
  auto waitFor = [&](int wanted)
  {
    while (turn.load(std::memory_order_acquire) != wanted)
      std::this_thread::yield();
  };
  std::thread host(
      [&]
      {
        for (std::size_t b = 0; b < blocks.size(); ++b)
        {
          waitFor(static_cast<int>(2 * b));
          MakeChanges(*threaded, blocks[b]);
          turn.store(static_cast<int>(2 * b + 1), std::memory_order_release);
        }
      });
  Outcome actual;
  for (std::size_t b = 0; b < blocks.size(); ++b)
  {
    waitFor(static_cast<int>(2 * b + 1));
    ProcessBlock(*threaded, blocks[b], actual);
    turn.store(static_cast<int>(2 * b + 2), std::memory_order_release);
  }
  host.join();

  EXPECT_TRUE(SameBits(actual.outL, expected.outL)) << "left";
  EXPECT_TRUE(SameBits(actual.outR, expected.outR)) << "right";
  EXPECT_EQ(actual.latency, expected.latency);
}

// The host thread switches oversampling on and off while the audio thread is inside long
// blocks. Each sample reads the factor once, so the output must be the literal chain's with the
// factor switched at some samples, and at those alone. A switch at sample k first shows in the
// output at sample k + 1 (the decimator's newest side tap meets the zero sub-sample), so where
// the output leaves the literal chain's, the literal chain is switched one sample earlier.
TEST(ChainThreads, OversamplingSwitchedMidBlockFromTheHostThreadMatchesTheLiteralChain)
{
  constexpr int kBlock = 4096;
  constexpr int kBlocks = 48;
  constexpr int kCheckpointEvery = 512;
  auto velmo = MakeVelmo();
  velmo->SetParam(kGain, 8);

  std::atomic<bool> audioDone{false};
  // A switch about every 100 microseconds for as long as the audio thread runs, so that many
  // land inside its blocks.
  std::thread host(
      [&]
      {
        for (int i = 0; !audioDone.load(); ++i)
        {
          const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(100);
          while (std::chrono::steady_clock::now() < until)
            std::this_thread::yield();
          velmo->UpdateParameterFromHost("7", i % 2 == 0 ? 1.0 : 0.0);
        }
      });

  std::vector<double> inL(kBlock * kBlocks), inR(kBlock * kBlocks);
  std::vector<double> outL(inL.size()), outR(inL.size());
  NoiseSource(52, 0.8).Fill(inL, inR);
  for (int block = 0; block < kBlocks; ++block)
  {
    double* in[2] = {&inL[block * kBlock], &inR[block * kBlock]};
    double* out[2] = {&outL[block * kBlock], &outR[block * kBlock]};
    velmo->RunSignalChain(in, out, kBlock);
  }
  audioDone = true;
  host.join();

  // The literal chain sample by sample; where it leaves the output, again from a checkpoint
  // before the sample ahead of it, switched at that sample.
  LiteralChain literal;
  literal.ApplyParameter(kGain, velmo->GetParam(kGain)->Value());
  const int frames = static_cast<int>(inL.size());
  const auto run = [&](int i)
  {
    double refL, refR;
    double* in[2] = {&inL[i], &inR[i]};
    double* ref[2] = {&refL, &refR};
    literal.Process(in, ref, 1);
    return std::abs(outL[i] - refL) <= 1e-10 && std::abs(outR[i] - refR) <= 1e-10;
  };
  LiteralChain checkpoint[2] = {literal, literal};
  int checkpointAt[2] = {0, 0};
  std::vector<int> switchedAt;
  for (int i = 0; i < frames; ++i)
  {
    if (i % kCheckpointEvery == 0)
    {
      checkpoint[0] = checkpoint[1];
      checkpointAt[0] = checkpointAt[1];
      checkpoint[1] = literal;
      checkpointAt[1] = i;
    }
    if (run(i)) continue;
    ASSERT_GT(i, 0) << "the first sample differs";
    // Back to the checkpoint, and forward again with the switches found since.
    const int from = checkpointAt[1] <= i - 1 ? 1 : 0;
    literal = checkpoint[from];
    for (int j = checkpointAt[from]; j < i - 1; ++j)
    {
      if (std::find(switchedAt.begin(), switchedAt.end(), j) != switchedAt.end())
        literal.ApplyParameter(kOversampling, literal.mOversamplingFactor == 0 ? 1 : 0);
      run(j);
    }
    literal.ApplyParameter(kOversampling, literal.mOversamplingFactor == 0 ? 1 : 0);
    const bool agrees = run(i - 1) && run(i);
    ASSERT_TRUE(agrees) << "sample " << i << " is not the literal chain's with the factor "
                        << "switched one sample earlier";
    switchedAt.push_back(i - 1);
  }
  EXPECT_FALSE(switchedAt.empty());
  EXPECT_TRUE(
      std::any_of(switchedAt.begin(), switchedAt.end(), [](int k) { return k % kBlock != 0; }))
      << "no switch landed inside a block";
}
} // namespace
