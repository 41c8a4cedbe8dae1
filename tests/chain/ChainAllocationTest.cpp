// The block processing allocates nothing: the global allocation functions are replaced by counting
// ones for this executable, and many blocks run with parameter changes in between.
#include "tests/chain/ChainHarness.h"
#include "tests/common/CountingAllocator.h"
#include "tests/common/RandomSignal.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace
{
// The framework's latency setter may allocate (it resizes the host-bypass delay line); it is the
// one call allowed to, and only runs when the latency changes. Its work is not counted.
class UncountedLatencyVelmo : public ObservedVelmo
{
public:
  void SetLatency(int latency) override
  {
    const bool counting = gCounting.exchange(false);
    ObservedVelmo::SetLatency(latency);
    gCounting = counting;
  }
};

TEST(ChainAllocation, NoAllocationOverManyBlocks)
{
  auto velmo = std::make_unique<UncountedLatencyVelmo>();
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  std::vector<double> inL(1024), inR(1024), outL(1024), outR(1024);
  NoiseSource(32).Fill(inL, inR);
  double* in[2] = {inL.data(), inR.data()};
  double* out[2] = {outL.data(), outR.data()};

  // The counter itself must see an allocation.
  gCounting = true;
  delete new int(1);
  void* p = std::malloc(16);
  gCounting = false;
  std::free(p);
  ASSERT_GE(gAllocations.load(), 1);
  gAllocations = 0;

  long total = 0;
  for (int block = 0; block < 400; ++block)
  {
    const int index = block % kParamCount;
    velmo->GetParam(index)->SetNormalized(unit(rng));
    velmo->OnParamChange(index, iplug::kHost);
    gCounting = true;
    velmo->RunSignalChain(in, out, 1 + block * 7 % 1024);
    gCounting = false;
    total += gAllocations.exchange(0);
  }
  EXPECT_EQ(total, 0);
  // The parameter changes did switch the latency now and then.
  EXPECT_GT(velmo->TakeReports().size(), 2u);
}
} // namespace
