#pragma once

#include "host/AudioBuffer.h"

namespace velmo::host
{
class PluginInstance;

constexpr int kDefaultBlockSize = 512;

// Plays the whole input through the instance in blocks of blockSize frames (the last block may
// be shorter), as a host's audio thread would, and returns the output: the same rate, channel
// count and length. The input has 1 or 2 channels.
AudioBuffer RenderThrough(PluginInstance& instance, const AudioBuffer& input, int blockSize,
                          bool masterBypass);
} // namespace velmo::host
