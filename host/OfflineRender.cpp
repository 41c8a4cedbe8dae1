/*
 * Drives a plug-in instance over an audio source block by block into a writer. One set of
 * per-channel input and output buffers is reused for the whole stream, with raw channel pointers
 * prepared once for Read, Render and Write.
 */
#include "host/OfflineRender.h"

#include "host/AudioFile.h"
#include "host/PluginInstance.h"

#include <array>
#include <cassert>
#include <vector>

namespace velmo::host
{
std::size_t RenderStream(PluginInstance& instance, AudioSource& source, AudioFileWriter& writer,
                         int blockSize, bool masterBypass,
                         const std::function<void(std::size_t)>& progress)
{
  assert(blockSize >= 1);
  const int channels = source.ChannelCount();
  assert(channels >= 1 && channels <= 2);

  const auto block = static_cast<std::size_t>(blockSize);
  // The object may write into its input blocks; they are ours.
  std::vector<std::vector<float>> input(static_cast<std::size_t>(channels),
                                        std::vector<float>(block));
  std::vector<std::vector<float>> output = input;
  std::array<float*, 2> in{};
  std::array<float*, 2> out{};
  for (std::size_t c = 0; c < static_cast<std::size_t>(channels); ++c)
  {
    in[c] = input[c].data();
    out[c] = output[c].data();
  }

  std::size_t done = 0;
  for (;;)
  {
    const std::size_t count = source.Read(in.data(), block);
    if (count == 0) break;
    instance.Render(in.data(), out.data(), channels, static_cast<int>(count), masterBypass);
    writer.Write(out.data(), count);
    done += count;
    if (progress) progress(done);
    // A short read means the source has ended, so Read is not called again. With 1000 frames and
    // blocks of 512, the reads give 512 then 488. With exactly 1024 frames, a third read returning
    // 0 ends the loop instead.
    if (count < block) break;
  }
  if (done == 0) instance.Render(in.data(), out.data(), channels, 0, masterBypass);
  return done;
}
} // namespace velmo::host
