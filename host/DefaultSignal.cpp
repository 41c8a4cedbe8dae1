#include "host/DefaultSignal.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numbers>

namespace velmo::host
{
namespace
{
constexpr double kSweepSeconds = 1.5;
constexpr double kSwellSeconds = 1.5;
constexpr double kBurstSeconds = 1.0;
constexpr double kFadeSeconds = 0.01; // keeps the joins between the parts free of clicks

constexpr double kSweepLevel = 0.3;
constexpr double kSweepLowHz = 30.0;
constexpr double kSweepHighHz = 18000.0;

constexpr double kSwellLowLevel = 0.05;
constexpr double kSwellHighLevel = 0.8;
constexpr double kSwellLeftHz = 110.0;  // A2
constexpr double kSwellRightHz = 165.0; // a fifth above, so the channels differ
constexpr int kSwellHarmonics = 6;

constexpr int kBursts = 4;
constexpr double kBurstLevel = 0.7;
constexpr double kBurstDecaySeconds = 0.04;

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Fade-in and fade-out over kFadeSeconds at both ends of a part of the given length.
double Edge(double t, double length)
{
  return std::clamp(std::min(t, length - t) / kFadeSeconds, 0.0, 1.0);
}

// Uniform noise in -1 .. 1 from a 32-bit linear congruential generator: the material must be
// the same everywhere.
class Noise
{
public:
  explicit Noise(std::uint32_t seed) : mState(seed) {}
  double Next()
  {
    mState = mState * 1664525u + 1013904223u;
    return static_cast<double>(mState) / 2147483648.0 - 1.0;
  }

private:
  std::uint32_t mState;
};

constexpr std::size_t kSweepFrames = static_cast<std::size_t>(kSweepSeconds * kDefaultSampleRate);
constexpr std::size_t kSwellFrames = static_cast<std::size_t>(kSwellSeconds * kDefaultSampleRate);
constexpr std::size_t kBurstFrames = static_cast<std::size_t>(kBurstSeconds * kDefaultSampleRate);

void SweepFrame(std::size_t n, float* frame)
{
  const double ratio = std::log(kSweepHighHz / kSweepLowHz);
  const double t = static_cast<double>(n) / kDefaultSampleRate;
  // Phase of an exponential sweep: the integral of f(t) = low * e^(ratio * t / T).
  const double phase =
      kTwoPi * kSweepLowHz * kSweepSeconds / ratio * (std::exp(ratio * t / kSweepSeconds) - 1.0);
  const auto sample = static_cast<float>(kSweepLevel * Edge(t, kSweepSeconds) * std::sin(phase));
  frame[0] = sample;
  frame[1] = sample;
}

void SwellFrame(std::size_t n, float* frame)
{
  const double frequencies[2] = {kSwellLeftHz, kSwellRightHz};
  const double t = static_cast<double>(n) / kDefaultSampleRate;
  const double level =
      kSwellLowLevel * std::pow(kSwellHighLevel / kSwellLowLevel, t / kSwellSeconds);
  for (int c = 0; c < 2; ++c)
  {
    // Harmonics at 1/k, scaled so the sum stays within the level.
    double sum = 0.0;
    double norm = 0.0;
    for (int k = 1; k <= kSwellHarmonics; ++k)
    {
      sum += std::sin(kTwoPi * frequencies[c] * k * t) / k;
      norm += 1.0 / k;
    }
    frame[c] = static_cast<float>(level * Edge(t, kSwellSeconds) * sum / norm);
  }
}

void BurstFrame(std::size_t n, Noise* noise, float* frame)
{
  const double spacing = kBurstSeconds / kBursts;
  const double t = static_cast<double>(n) / kDefaultSampleRate;
  const double sinceHit = std::fmod(t, spacing);
  const double envelope =
      kBurstLevel * std::exp(-sinceHit / kBurstDecaySeconds) * Edge(t, kBurstSeconds);
  for (int c = 0; c < 2; ++c)
    frame[c] = static_cast<float>(envelope * noise[c].Next());
}

class DefaultSignal final : public AudioSource
{
public:
  int SampleRate() const override { return kDefaultSampleRate; }
  int ChannelCount() const override { return 2; }
  std::size_t FrameCount() const override { return kSweepFrames + kSwellFrames + kBurstFrames; }

  std::size_t Read(float* const* channels, std::size_t maxFrames) override
  {
    std::size_t done = 0;
    for (; done < maxFrames && mPosition < FrameCount(); ++done, ++mPosition)
    {
      float frame[2];
      if (mPosition < kSweepFrames)
        SweepFrame(mPosition, frame);
      else if (mPosition < kSweepFrames + kSwellFrames)
        SwellFrame(mPosition - kSweepFrames, frame);
      else
        BurstFrame(mPosition - kSweepFrames - kSwellFrames, mNoise, frame);
      channels[0][done] = frame[0];
      channels[1][done] = frame[1];
    }
    return done;
  }

private:
  std::size_t mPosition = 0;
  // The noise runs on from one block to the next.
  Noise mNoise[2] = {Noise(0x5EED1u), Noise(0x5EED2u)};
};
} // namespace

std::unique_ptr<AudioSource> MakeDefaultSignal()
{
  return std::make_unique<DefaultSignal>();
}
} // namespace velmo::host
