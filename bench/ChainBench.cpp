// Cost per stereo frame at 48 kHz in blocks of 512, oversampling off and on:
// - Production: Velmo::RunSignalChain on noise;
// - Silence: the same on zeros (the offsets must keep denormals away);
// - Literal: the literal transcription of the chain on the same noise;
// - TanhFloor: only the chain's mandatory std::tanh calls on the same noise (two per saturator
//   call: 4 per frame off, 8 on), the floor no arrangement of the chain can go below.
// Compare the figures as ratios within one run.
#include "config/ParamIndex.h"
#include "plugin/Velmo.h"
#include "tests/common/RandomSignal.h"
#include "tests/reference/LiteralChain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kBlock = 512;
constexpr int kSignalBlocks = 64;

struct Signal
{
  std::vector<double> left;
  std::vector<double> right;
};

const Signal& Noise()
{
  static const Signal noise = []
  {
    Signal s{std::vector<double>(kBlock * kSignalBlocks),
             std::vector<double>(kBlock * kSignalBlocks)};
    NoiseSource(1, 0.5).Fill(s.left, s.right);
    return s;
  }();
  return noise;
}

const Signal& Zeros()
{
  static const Signal zeros{std::vector<double>(kBlock * kSignalBlocks, 0.0),
                            std::vector<double>(kBlock * kSignalBlocks, 0.0)};
  return zeros;
}

template <class Process>
void RunBlocks(benchmark::State& state, const Signal& signal, Process&& process)
{
  std::vector<double> outL(kBlock);
  std::vector<double> outR(kBlock);
  int block = 0;
  // Processor time of this process, so that other load on the machine does not count.
  const std::clock_t start = std::clock();
  for (auto _ : state)
  {
    double* in[2] = {const_cast<double*>(signal.left.data()) + block * kBlock,
                     const_cast<double*>(signal.right.data()) + block * kBlock};
    double* out[2] = {outL.data(), outR.data()};
    process(in, out);
    benchmark::DoNotOptimize(outL.data());
    benchmark::DoNotOptimize(outR.data());
    benchmark::ClobberMemory();
    block = (block + 1) % kSignalBlocks;
  }
  const double elapsedNs = 1e9 * static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
  const double frames = static_cast<double>(state.iterations()) * kBlock;
  state.counters["ns_per_frame"] = frames > 0 ? elapsedNs / frames : 0.0;
}

void Production(benchmark::State& state, bool oversampling, const Signal& signal)
{
  auto velmo = std::make_unique<Velmo>(iplug::CreationArgs{});
  velmo->GetParam(kOversampling)->Set(oversampling ? 1 : 0);
  velmo->OnParamChange(kOversampling, iplug::kHost);
  RunBlocks(state, signal,
            [&](double** in, double** out) { velmo->RunSignalChain(in, out, kBlock); });
}

void Literal(benchmark::State& state, bool oversampling)
{
  auto literal = std::make_unique<LiteralChain>();
  literal->ApplyParameter(kOversampling, oversampling ? 1 : 0);
  RunBlocks(state, Noise(), [&](double** in, double** out) { literal->Process(in, out, kBlock); });
}

void TanhFloor(benchmark::State& state, bool oversampling)
{
  const double d = std::pow(10.0, -1.25);
  RunBlocks(state, Noise(),
            [&](double** in, double** out)
            {
              for (int c = 0; c < 2; ++c)
              {
                for (int i = 0; i < kBlock; ++i)
                {
                  const double x = in[c][i];
                  const double t = d * (oversampling ? 2.0 * x : x);
                  double y = std::tanh(t * t) + std::tanh(t);
                  if (oversampling)
                  {
                    // The second sub-step sees the interpolated signal between samples.
                    const double next = i + 1 < kBlock ? in[c][i + 1] : x;
                    const double u = d * (x + next);
                    y += std::tanh(u * u) + std::tanh(u);
                  }
                  out[c][i] = y;
                }
              }
            });
}

void Register()
{
  for (int os = 0; os <= 1; ++os)
  {
    const std::string suffix = "/Oversampling/" + std::to_string(os);
    const bool on = os == 1;
    benchmark::RegisterBenchmark(("Production" + suffix).c_str(),
                                 [on](benchmark::State& s) { Production(s, on, Noise()); });
    benchmark::RegisterBenchmark(("Silence" + suffix).c_str(),
                                 [on](benchmark::State& s) { Production(s, on, Zeros()); });
    benchmark::RegisterBenchmark(("Literal" + suffix).c_str(),
                                 [on](benchmark::State& s) { Literal(s, on); });
    benchmark::RegisterBenchmark(("TanhFloor" + suffix).c_str(),
                                 [on](benchmark::State& s) { TanhFloor(s, on); });
  }
}
} // namespace

int main(int argc, char** argv)
{
  Register();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
