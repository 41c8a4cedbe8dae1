// A host thread automates parameters, restores, saves and compares chunks while the audio
// thread renders blocks of random sizes: the traffic between them must be race-free (run under
// ThreadSanitizer in the thread-sanitizer configuration).
#include "tests/aaxwrapper/WrapperFixture.h"

#include "AAX_SPlugInChunk.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <random>
#include <thread>
#include <vector>

namespace
{
using namespace aaxtest;

// A controller that both threads may call at once.
class ThreadSafeController final : public AAX_IController
{
public:
  // Answers a fixed 48 kHz, so concurrent callers share no mutable state here.
  AAX_Result GetSampleRate(double* sampleRate) const override
  {
    *sampleRate = 48000.0;
    return AAX_SUCCESS;
  }
  // Stored atomically because, as the class is meant to allow, the plug-in may report latency from
  // either thread at once.
  AAX_Result SetSignalLatency(std::int32_t samples) override
  {
    lastLatency.store(samples);
    return AAX_SUCCESS;
  }
  // Counts every value request so the test can check afterwards that host-side parameter sets
  // reached the controller.
  AAX_Result PostSetValueRequest(AAX_CParamID, double) override
  {
    posts.fetch_add(1);
    return AAX_SUCCESS;
  }

  // -1 stands until the plug-in reports a latency.
  std::atomic<std::int32_t> lastLatency{-1};
  std::atomic<int> posts{0};
};

TEST(WrapperThreads, HostRequestsWhileTheAudioThreadRenders)
{
  constexpr int kMaxFrames = 4096;
  constexpr int kBlocks = 400;
  const AAX_CTypeID chunkID = AAX_FourCC("VLM1");

  ThreadSafeController controller;
  std::unique_ptr<Velmo, ReleaseObject> plug(new Velmo(iplug::CreationArgs{}));
  ASSERT_EQ(plug->Initialize(&controller), AAX_SUCCESS);
  std::atomic<bool> audioDone{false};
  std::atomic<int> hostRounds{0};

  std::thread host(
      [&]
      {
        // Nine IDs, cycled with i % 9 so every parameter and the bypass get automated in turn.
        const char* ids[] = {"1", "2", "3", "4", "5", "6", "7", "8", "MasterBypassID"};
        std::mt19937 random(7);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        // One buffer is reused for each save and restore; GetChunk fills it before the edited copy
        // goes back.
        std::vector<std::uint8_t> saved(76);
        for (int i = 0; !audioDone.load(); ++i)
        {
          plug->SetParameterNormalizedValue(ids[i % 9], unit(random));
          if (i % 16 == 0)
          {
            AAX_SPlugInChunk chunk;
            chunk.fSize = static_cast<std::uint32_t>(saved.size());
            chunk.fData = saved.data();
            plug->GetChunk(chunkID, &chunk);
            // Restore with one value changed, sometimes cut short.
            double gain = std::floor(unit(random) * 11.0);
            // Overwrites the 8 bytes at offset 12 with a whole number from 0 to 10, since floor(u
            // * 11) with u in [0, 1) yields 0 through 10.
            std::memcpy(saved.data() + 12, &gain, sizeof gain);
            // Every 64th round (i = 0, 64, 128, ...) restores only 40 of the 76 bytes; the other
            // restore rounds use the full size.
            chunk.fSize = (i % 64 == 0) ? 40u : 76u;
            chunk.fChunkID = chunkID;
            plug->SetChunk(chunkID, &chunk);
            // The comparison and latency results are ignored: these calls exist to overlap reads
            // of plug-in state with rendering.
            bool equal = false;
            plug->CompareActiveChunk(&chunk, &equal);
            std::int32_t latency = 0;
            plug->GetSignalLatency(&latency);
          }
          // The audio thread spins on this counter, so rendering starts only after one host round.
          hostRounds.fetch_add(1);
        }
      });

  std::vector<float> in[2], out[2];
  for (int c = 0; c < 2; ++c)
  {
    in[c] = Noise(kMaxFrames, 1 + c);
    out[c].assign(kMaxFrames, 0.f);
  }
  float* inPtr[2] = {in[0].data(), in[1].data()};
  float* outPtr[2] = {out[0].data(), out[1].data()};
  // The audio thread starts once the host thread is under way, so that the two overlap.
  while (hostRounds.load() == 0)
    std::this_thread::yield();
  std::mt19937 random(11);
  // Zero-length blocks are included, up to the full 4096 frames.
  std::uniform_int_distribution<int> frames(0, kMaxFrames);
  bool finite = true;
  for (int block = 0; block < kBlocks; ++block)
  {
    AAX_SRenderContext context;
    context.fInputs = inPtr;
    context.fOutputs = outPtr;
    context.fNumInputChannels = context.fNumOutputChannels = 2;
    context.fNumFrames = frames(random);
    ASSERT_EQ(plug->RenderAudio(&context), AAX_SUCCESS);
    // Only the frames rendered this block are checked, as later samples hold older output.
    for (int c = 0; c < 2; ++c)
      for (int i = 0; i < context.fNumFrames; ++i)
        finite = finite && std::isfinite(out[c][i]);
  }
  // Stops the host loop; joining before the checks keeps later calls from racing them.
  audioDone = true;
  host.join();

  EXPECT_TRUE(finite);
  EXPECT_GT(controller.posts.load(), 0);
  const int latency = plug->GetLatency();
  EXPECT_TRUE(latency == 0 || latency == 16 || latency == 80) << latency;
  // Runs after the join, so no host call can reach an uninitialised plug-in.
  plug->Uninitialize();
}
} // namespace
