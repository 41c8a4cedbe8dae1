#pragma once

#include <cstddef>
#include <vector>

namespace velmo::host
{
// Audio as the host holds it: one array of 32-bit float samples per channel.
struct AudioBuffer
{
  int sampleRate = 48000;
  std::vector<std::vector<float>> channels;

  int ChannelCount() const { return static_cast<int>(channels.size()); }
  std::size_t FrameCount() const { return channels.empty() ? 0 : channels.front().size(); }
};
} // namespace velmo::host
