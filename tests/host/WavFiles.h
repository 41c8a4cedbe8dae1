/*
 * Writes and reads WAV test audio as per-channel float vectors through libsndfile, and generates a
 * reproducible test signal. WriteWav interleaves the channels frame by frame, ReadWav splits
 * frames back into channels until the file runs out, and TestTone gives the same samples for the
 * same seed.
 */
#pragma once

// Test audio written and read with libsndfile directly, so that the checks do not go through
// the host's own file code.

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <vector>

namespace hosttest
{
struct Wav
{
  int sampleRate = 0;
  int format = 0;
  std::vector<std::vector<float>> channels;

  // Counts frames by the first channel, so all channels are expected to be equally long; a Wav
  // with no channels has 0 frames.
  std::size_t Frames() const { return channels.empty() ? 0 : channels[0].size(); }
};

inline void WriteWav(const std::filesystem::path& path, const Wav& wav)
{
  // A format of 0 in the Wav selects float WAV below.
  SF_INFO info{};
  info.samplerate = wav.sampleRate;
  info.channels = static_cast<int>(wav.channels.size());
  info.format = wav.format ? wav.format : (SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error(sf_strerror(nullptr));
  std::vector<float> frame(wav.channels.size());
  for (std::size_t n = 0; n < wav.Frames(); ++n)
  {
    for (std::size_t c = 0; c < wav.channels.size(); ++c)
      frame[c] = wav.channels[c][n];
    sf_writef_float(file, frame.data(), 1);
  }
  sf_close(file);
}

inline Wav ReadWav(const std::filesystem::path& path)
{
  // Zeroed before opening for reading, as libsndfile expects format 0 for non-raw input and fills
  // in the rest.
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file) throw std::runtime_error(path.string() + ": " + sf_strerror(nullptr));
  Wav wav;
  wav.sampleRate = info.samplerate;
  wav.format = info.format;
  wav.channels.assign(static_cast<std::size_t>(info.channels), {});
  std::vector<float> frame(static_cast<std::size_t>(info.channels));
  while (sf_readf_float(file, frame.data(), 1) == 1)
    for (std::size_t c = 0; c < frame.size(); ++c)
      wav.channels[c].push_back(frame[c]);
  sf_close(file);
  return wav;
}

// A tone with some deterministic noise on it: something the equaliser and the drive change.
inline std::vector<float> TestTone(std::size_t frames, double hz, int sampleRate,
                                   std::uint32_t seed)
{
  std::vector<float> samples(frames);
  std::uint32_t state = seed;
  for (std::size_t n = 0; n < frames; ++n)
  {
    // Linear congruential step; unsigned arithmetic wraps it modulo 2^32, so equal seeds give
    // equal sequences.
    state = state * 1664525u + 1013904223u;
    // Dividing by 2^32 gives 0 to just under 1, shifted to -0.5 to under 0.5, so a sample never
    // reaches 0.4 + 0.05 = 0.45 in magnitude.
    const double noise = static_cast<double>(state) / 4294967296.0 - 0.5;
    samples[n] = static_cast<float>(0.4 * std::sin(2.0 * M_PI * hz * n / sampleRate) + 0.1 * noise);
  }
  return samples;
}
} // namespace hosttest
