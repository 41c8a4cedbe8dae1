#pragma once

#include "host/AtomicFile.h"
#include "host/AudioBuffer.h"

#include <string>

namespace velmo::host
{
// Any file libsndfile reads, as floats. Throws HostError (bad input) for a missing, unreadable
// or unsupported file.
AudioBuffer ReadAudioFile(const std::string& path);

// A 32-bit float WAV file at the buffer's rate and channel count, written into the file, which
// the caller commits. Throws HostError (bad input) when it cannot be written.
void WriteFloatWav(AtomicFile& file, const AudioBuffer& audio);

// The same, committed at once: no file is left at the path when writing fails.
void WriteFloatWavFile(const std::string& path, const AudioBuffer& audio);
} // namespace velmo::host
