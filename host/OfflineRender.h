#pragma once

#include "host/AudioStream.h"

#include <cstddef>
#include <functional>

namespace velmo::host
{
class AudioFileWriter;
class PluginInstance;

constexpr int kDefaultBlockSize = 512;

// Plays the source through the instance in blocks of blockSize frames (the last block may be
// shorter), as a host's audio thread would, and writes each output block as it comes: the same
// rate, channel count and length, holding one block at a time. The source has 1 or 2 channels.
// An empty source still gets one block of no frames, so that the instance reports the latency
// it runs with. progress, when given, hears the frames done after each block. Returns the frames
// rendered.
std::size_t RenderStream(PluginInstance& instance, AudioSource& source, AudioFileWriter& writer,
                         int blockSize, bool masterBypass,
                         const std::function<void(std::size_t)>& progress = {});
} // namespace velmo::host
