#pragma once

#include <cstddef>

namespace velmo::host
{
// The host's rate where no file chooses one: the built-in signal's, and the rate of the
// instances that play no audio (describe, editor).
constexpr int kDefaultSampleRate = 48000;

// Audio that arrives a block at a time, so that a render holds only one block of it.
class AudioSource
{
public:
  virtual ~AudioSource() = default;

  virtual int SampleRate() const = 0;
  virtual int ChannelCount() const = 0;
  // The length in frames, or 0 when it is not known in advance.
  virtual std::size_t FrameCount() const = 0;
  // Fills each channel's array with up to maxFrames frames and returns how many it wrote; fewer
  // than asked only at the end. Throws HostError (bad input) when the audio cannot be read.
  virtual std::size_t Read(float* const* channels, std::size_t maxFrames) = 0;
};
} // namespace velmo::host
