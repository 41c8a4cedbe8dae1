#include "host/AudioFile.h"

#include "host/HostError.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

namespace velmo::host
{
AudioFileReader::AudioFileReader(const std::string& path) : mPath(path)
{
  // libsndfile says "System error" for a missing file; the system's own reason is clearer.
  if (!std::ifstream(path, std::ios::binary))
    ThrowBadInput("cannot read " + path + ": " + std::strerror(errno));

  SF_INFO info{};
  mFile = sf_open(path.c_str(), SFM_READ, &info);
  if (!mFile) ThrowBadInput("cannot read " + path + ": " + sf_strerror(nullptr));
  if (info.channels < 1 || info.samplerate < 1)
  {
    sf_close(mFile);
    ThrowBadInput("cannot read " + path + ": no audio in it");
  }
  mSampleRate = info.samplerate;
  mChannels = info.channels;
  mFrames =
      info.frames > 0 && info.frames != SF_COUNT_MAX ? static_cast<std::size_t>(info.frames) : 0;
}

AudioFileReader::~AudioFileReader()
{
  if (mFile) sf_close(mFile);
}

std::size_t AudioFileReader::Read(float* const* channels, std::size_t maxFrames)
{
  const auto count = static_cast<std::size_t>(mChannels);
  mInterleaved.resize(maxFrames * count);
  std::size_t done = 0;
  while (done < maxFrames)
  {
    const sf_count_t frames = sf_readf_float(mFile, mInterleaved.data() + done * count,
                                             static_cast<sf_count_t>(maxFrames - done));
    if (frames <= 0) break;
    done += static_cast<std::size_t>(frames);
  }
  if (sf_error(mFile) != SF_ERR_NO_ERROR)
    ThrowBadInput("cannot read " + mPath + ": " + sf_strerror(mFile));
  for (std::size_t frame = 0; frame < done; ++frame)
    for (std::size_t c = 0; c < count; ++c)
      channels[c][frame] = mInterleaved[frame * count + c];
  return done;
}

namespace
{
std::string LowerExtension(const std::string& path)
{
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string extension = path.substr(dot + 1);
  for (char& c : extension)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return extension;
}
} // namespace

std::optional<int> OutputFormatFor(const std::string& path)
{
  const std::string extension = LowerExtension(path);
  // The extensible header: readers warn about a plain float fmt chunk without its extension.
  if (extension.empty() || extension == "wav") return SF_FORMAT_WAVEX | SF_FORMAT_FLOAT;
  if (extension == "w64") return SF_FORMAT_W64 | SF_FORMAT_FLOAT;
  if (extension == "aiff" || extension == "aif") return SF_FORMAT_AIFF | SF_FORMAT_FLOAT;
  if (extension == "flac") return SF_FORMAT_FLAC | SF_FORMAT_PCM_24;
  return std::nullopt;
}

const char* WritableExtensions()
{
  return ".wav, .w64, .aiff, .aif and .flac";
}

AudioFileWriter::AudioFileWriter(AtomicFile& file, int format, int sampleRate, int channels)
    : mPath(file.Destination()), mChannels(channels)
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = format;
  if (!sf_format_check(&info))
    ThrowBadInput("cannot write " + mPath + ": the format cannot hold " + std::to_string(channels) +
                  " channels at " + std::to_string(sampleRate) + " Hz");
  mFile = sf_open_fd(file.Descriptor(), SFM_WRITE, &info, SF_FALSE);
  if (!mFile) ThrowBadInput("cannot write " + mPath + ": " + sf_strerror(nullptr));
  // A peak chunk carries the time of writing, so the same render would differ byte for byte.
  sf_command(mFile, SFC_SET_ADD_PEAK_CHUNK, nullptr, SF_FALSE);
  // Integer formats clip what goes beyond full scale instead of wrapping it round.
  sf_command(mFile, SFC_SET_CLIPPING, nullptr, SF_TRUE);
}

AudioFileWriter::~AudioFileWriter()
{
  if (mFile) sf_close(mFile);
}

void AudioFileWriter::Write(const float* const* channels, std::size_t frames)
{
  const auto count = static_cast<std::size_t>(mChannels);
  mInterleaved.resize(frames * count);
  for (std::size_t frame = 0; frame < frames; ++frame)
    for (std::size_t c = 0; c < count; ++c)
      mInterleaved[frame * count + c] = channels[c][frame];
  const auto wanted = static_cast<sf_count_t>(frames);
  if (sf_writef_float(mFile, mInterleaved.data(), wanted) != wanted)
    ThrowBadInput("cannot write " + mPath + ": " + sf_strerror(mFile));
}

void AudioFileWriter::Finish()
{
  SNDFILE* file = mFile;
  mFile = nullptr;
  sf_write_sync(file);
  const int error = sf_error(file);
  if (sf_close(file) != 0 || error != SF_ERR_NO_ERROR)
    ThrowBadInput("cannot write " + mPath + ": " + sf_error_number(error));
}
} // namespace velmo::host
