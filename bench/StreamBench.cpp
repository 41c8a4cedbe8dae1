// velmo-host render on long files, as a user runs it: the peak resident size of the process and
// the real-time factor (seconds of audio per second of wall time). The render streams, so the
// peak stays the same whatever the length; the target is under 64 MB.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace
{
namespace fs = std::filesystem;

// A folder of its own under the temporary folder, removed with everything in it.
class Scratch
{
public:
  Scratch()
  {
    std::string pattern = (fs::temp_directory_path() / "velmo-stream-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
  }
  ~Scratch() { fs::remove_all(mPath); }
  const fs::path& Path() const { return mPath; }

private:
  fs::path mPath;
};

// Stereo 16-bit WAV of the length: a tone with noise, written a block at a time.
void WriteLongInput(const fs::path& path, int sampleRate, long long frames)
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error(sf_strerror(nullptr));
  constexpr long long kBlock = 65536;
  std::vector<float> block(2 * kBlock);
  std::uint32_t noise = 1;
  for (long long start = 0; start < frames; start += kBlock)
  {
    const long long count = std::min(kBlock, frames - start);
    for (long long n = 0; n < count; ++n)
    {
      noise = noise * 1664525u + 1013904223u;
      const double t = static_cast<double>(start + n) / sampleRate;
      const double x = 0.4 * std::sin(2.0 * M_PI * 220.0 * t) +
                       0.1 * (static_cast<double>(noise) / 4294967296.0 - 0.5);
      block[static_cast<std::size_t>(2 * n)] = static_cast<float>(x);
      block[static_cast<std::size_t>(2 * n + 1)] = static_cast<float>(-x);
    }
    sf_writef_float(file, block.data(), count);
  }
  sf_close(file);
}

struct RunFigures
{
  double seconds;
  double peakMegabytes;
};

RunFigures RunHost(const fs::path& folder, const std::vector<std::string>& args)
{
  std::vector<std::string> all{VELMO_HOST_EXECUTABLE};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all)
    argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
    throw std::runtime_error("cannot start velmo-host");
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error("velmo-host render failed");
  // ru_maxrss is in kilobytes on Linux.
  return {std::chrono::duration<double>(end - start).count(),
          static_cast<double>(usage.ru_maxrss) / 1024.0};
}

// Arguments: sample rate, minutes, oversampling (0 or 1).
void BM_RenderLongFile(benchmark::State& state)
{
  const int sampleRate = static_cast<int>(state.range(0));
  const long long frames = state.range(1) * 60 * sampleRate;
  const bool oversampling = state.range(2) != 0;
  Scratch scratch;
  WriteLongInput(scratch.Path() / "in.wav", sampleRate, frames);

  RunFigures figures{};
  for (auto _ : state)
  {
    figures = RunHost(scratch.Path(), {"render", "--in", "in.wav", "--out", "out.wav", "--set",
                                       oversampling ? "Oversampling=1" : "Oversampling=0"});
    state.SetIterationTime(figures.seconds);
    fs::remove(scratch.Path() / "out.wav");
  }
  const double audioSeconds = static_cast<double>(frames) / sampleRate;
  state.counters["peak_MB"] = figures.peakMegabytes;
  state.counters["realtime_x"] = audioSeconds / figures.seconds;
  state.counters["audio_s"] = audioSeconds;
}
// One render each: a render of minutes is its own measurement.
BENCHMARK(BM_RenderLongFile)
    ->ArgNames({"rate", "minutes", "oversampling"})
    ->Args({48000, 1, 0})
    ->Args({48000, 10, 0})
    ->Args({48000, 10, 1})
    ->Args({192000, 10, 0})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
} // namespace

BENCHMARK_MAIN();
