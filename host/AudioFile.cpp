#include "host/AudioFile.h"

#include "host/HostError.h"

#include <sndfile.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>

namespace velmo::host
{
namespace
{
struct SndfileCloser
{
  void operator()(SNDFILE* file) const { sf_close(file); }
};
using SndfileHandle = std::unique_ptr<SNDFILE, SndfileCloser>;

constexpr sf_count_t kChunkFrames = 4096;
} // namespace

AudioBuffer ReadAudioFile(const std::string& path)
{
  // libsndfile says "System error" for a missing file; the system's own reason is clearer.
  if (!std::ifstream(path, std::ios::binary))
    ThrowBadInput("cannot read " + path + ": " + std::strerror(errno));

  SF_INFO info{};
  SndfileHandle file(sf_open(path.c_str(), SFM_READ, &info));
  if (!file) ThrowBadInput("cannot read " + path + ": " + sf_strerror(nullptr));
  if (info.channels < 1 || info.samplerate < 1)
    ThrowBadInput("cannot read " + path + ": no audio in it");

  AudioBuffer audio;
  audio.sampleRate = info.samplerate;
  audio.channels.assign(static_cast<std::size_t>(info.channels), {});
  const auto channels = static_cast<std::size_t>(info.channels);
  std::vector<float> interleaved(static_cast<std::size_t>(kChunkFrames) * channels);
  for (;;)
  {
    const sf_count_t frames = sf_readf_float(file.get(), interleaved.data(), kChunkFrames);
    if (frames <= 0) break;
    for (sf_count_t frame = 0; frame < frames; ++frame)
      for (std::size_t c = 0; c < channels; ++c)
        audio.channels[c].push_back(interleaved[static_cast<std::size_t>(frame) * channels + c]);
  }
  if (sf_error(file.get()) != SF_ERR_NO_ERROR)
    ThrowBadInput("cannot read " + path + ": " + sf_strerror(file.get()));
  return audio;
}

void WriteFloatWav(AtomicFile& out, const AudioBuffer& audio)
{
  const std::string& path = out.Destination();
  {
    SF_INFO info{};
    info.samplerate = audio.sampleRate;
    info.channels = audio.ChannelCount();
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SndfileHandle file(sf_open_fd(out.Descriptor(), SFM_WRITE, &info, SF_FALSE));
    if (!file) ThrowBadInput("cannot write " + path + ": " + sf_strerror(nullptr));

    const auto channels = static_cast<std::size_t>(audio.ChannelCount());
    const std::size_t frames = audio.FrameCount();
    std::vector<float> interleaved;
    for (std::size_t start = 0; start < frames; start += kChunkFrames)
    {
      const std::size_t count = std::min<std::size_t>(kChunkFrames, frames - start);
      interleaved.resize(count * channels);
      for (std::size_t frame = 0; frame < count; ++frame)
        for (std::size_t c = 0; c < channels; ++c)
          interleaved[frame * channels + c] = audio.channels[c][start + frame];
      const auto wanted = static_cast<sf_count_t>(count);
      if (sf_writef_float(file.get(), interleaved.data(), wanted) != wanted)
        ThrowBadInput("cannot write " + path + ": " + sf_strerror(file.get()));
    }
  } // closing the sound file completes its header
}

void WriteFloatWavFile(const std::string& path, const AudioBuffer& audio)
{
  AtomicFile out(path);
  WriteFloatWav(out, audio);
  out.Commit();
}
} // namespace velmo::host
