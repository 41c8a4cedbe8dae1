// The render procedure allocates on the audio thread only when the block grows beyond every
// block before: the global allocation functions count their calls in this executable.
#include "tests/aaxwrapper/WrapperFixture.h"
#include "tests/common/CountingAllocator.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using namespace aaxtest;

TEST(RenderAllocation, NothingIsAllocatedUnlessTheBlockGrows)
{
  FakeController controller;
  std::unique_ptr<Velmo, ReleaseObject> plug(new Velmo(iplug::CreationArgs{}));
  ASSERT_EQ(plug->Initialize(&controller), AAX_SUCCESS);
  controller.latencies.reserve(16);

  // Buffers for the largest block, made before counting.
  constexpr int kMax = 4096;
  HostBlock stereo(2, Noise(kMax, 1), Noise(kMax, 2));
  HostBlock mono(1, Noise(kMax, 3));
  const auto render = [&](HostBlock& block, int frames, bool bypass = false)
  {
    block.context.fNumFrames = frames;
    block.context.fMasterBypass = bypass;
    EXPECT_EQ(block.RenderThrough(*plug), AAX_SUCCESS);
  };
  render(stereo, 512); // first latency report

  EXPECT_EQ(CountAllocations(
                [&]
                {
                  for (int i = 0; i < 20; ++i)
                  {
                    render(stereo, 512);
                    render(mono, 300);
                    render(stereo, 0);
                    render(stereo, 512, true);
                    render(mono, 64, true);
                  }
                  // Up to the buffers made at initialisation.
                  render(stereo, 1024);
                }),
            0);

  // Growing beyond them may allocate; afterwards that size is free again.
  render(stereo, kMax);
  EXPECT_EQ(CountAllocations([&] { render(stereo, kMax); }), 0);
  plug->Uninitialize();
}
} // namespace
