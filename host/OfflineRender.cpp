#include "host/OfflineRender.h"

#include "host/PluginInstance.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace velmo::host
{
AudioBuffer RenderThrough(PluginInstance& instance, const AudioBuffer& input, int blockSize,
                          bool masterBypass)
{
  assert(blockSize >= 1);
  assert(input.ChannelCount() >= 1 && input.ChannelCount() <= 2);

  const int channels = input.ChannelCount();
  const std::size_t frames = input.FrameCount();
  AudioBuffer output;
  output.sampleRate = input.sampleRate;
  output.channels.assign(static_cast<std::size_t>(channels), std::vector<float>(frames));

  // The object may write into its input blocks; the caller's buffer stays as it was.
  AudioBuffer scratch = input;
  std::array<float*, 2> in{};
  std::array<float*, 2> out{};
  for (std::size_t start = 0; start < frames; start += static_cast<std::size_t>(blockSize))
  {
    const std::size_t count = std::min(static_cast<std::size_t>(blockSize), frames - start);
    for (int c = 0; c < channels; ++c)
    {
      in[static_cast<std::size_t>(c)] =
          scratch.channels[static_cast<std::size_t>(c)].data() + start;
      out[static_cast<std::size_t>(c)] =
          output.channels[static_cast<std::size_t>(c)].data() + start;
    }
    instance.Render(in.data(), out.data(), channels, static_cast<int>(count), masterBypass);
  }
  return output;
}
} // namespace velmo::host
