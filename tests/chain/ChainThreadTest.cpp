// One thread changes every parameter by the host road while another processes blocks: the
// parameter-derived members are the only traffic between them, and it must be race-free (run
// under ThreadSanitizer in the thread-sanitizer configuration).
#include "tests/chain/ChainHarness.h"

#include <gtest/gtest.h>

#include <atomic>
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
} // namespace
