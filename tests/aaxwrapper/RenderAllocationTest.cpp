// The render procedure allocates on the audio thread only when the block grows beyond every
// block before: the global allocation functions count their calls in this executable.
#include "tests/aaxwrapper/WrapperFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace
{
std::atomic<bool> gCounting{false};
std::atomic<long> gAllocations{0};

void* CountedAlloc(std::size_t size)
{
  if (gCounting.load(std::memory_order_relaxed))
    gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1))
    return p;
  throw std::bad_alloc();
}
} // namespace

void* operator new(std::size_t size) { return CountedAlloc(size); }
void* operator new[](std::size_t size) { return CountedAlloc(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace
{
using namespace aaxtest;

// Allocations made while f runs.
template <class F> long CountAllocations(F&& f)
{
  gAllocations = 0;
  gCounting = true;
  f();
  gCounting = false;
  return gAllocations.load();
}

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
