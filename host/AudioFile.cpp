/*
 * Reads and writes audio files through libsndfile. AudioFileReader records the rate, channels and
 * length of a file, and Read de-interleaves into per-channel arrays through a reused buffer.
 * OutputFormatFor picks the format from the path's extension. AudioFileWriter opens that format on
 * an AtomicFile's descriptor and interleaves on Write; Finish closes the stream, then patches a
 * float WAV header in place.
 */
#include "host/AudioFile.h"

#include "host/HostError.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <unistd.h>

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
  // The handle is closed here because the destructor does not run after a constructor throws.
  if (info.channels < 1 || info.samplerate < 1)
  {
    sf_close(mFile);
    ThrowBadInput("cannot read " + path + ": no audio in it");
  }
  mSampleRate = info.samplerate;
  mChannels = info.channels;
  // An unknown length (not positive, or SF_COUNT_MAX) is stored as zero, so zero means either
  // empty or unknown.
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
  // The buffer holds maxFrames times the channel count, for example 2048 floats for 1024 stereo
  // frames, and is reused across calls.
  mInterleaved.resize(maxFrames * count);
  std::size_t done = 0;
  // sf_readf_float can return fewer frames than asked, so reading goes on until the request is met
  // or a call returns nothing.
  while (done < maxFrames)
  {
    const sf_count_t frames = sf_readf_float(mFile, mInterleaved.data() + done * count,
                                             static_cast<sf_count_t>(maxFrames - done));
    if (frames <= 0) break;
    done += static_cast<std::size_t>(frames);
  }
  // Errors are checked after the loop. A short count at end of file returns normally, but a read
  // failure throws before any frame is copied.
  if (sf_error(mFile) != SF_ERR_NO_ERROR)
    ThrowBadInput("cannot read " + mPath + ": " + sf_strerror(mFile));
  for (std::size_t frame = 0; frame < done; ++frame)
    for (std::size_t c = 0; c < count; ++c)
      channels[c][frame] = mInterleaved[frame * count + c];
  return done;
}

namespace
{
std::uint32_t Read32(const unsigned char* bytes)
{
  // The values are little-endian, so bytes 10 00 00 00 give 16. The top byte is widened first, so
  // the shift into bit 31 stays unsigned.
  return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void Write32(unsigned char* bytes, std::uint32_t value)
{
  // This is the inverse of Read32: 18 is stored as 12 00 00 00.
  for (int n = 0; n < 4; ++n)
    bytes[n] = static_cast<unsigned char>(value >> (8 * n));
}

// A float WAV file's fmt chunk must carry the size of its extension (two bytes, zero); libsndfile
// writes the chunk without it, and readers such as sox warn. The padding chunk that libsndfile
// puts before the data gives up the two bytes, so the data stays where it is. A header laid out
// otherwise is left as it is. False when writing fails.
bool CompleteFloatFmtChunk(int descriptor)
{
  constexpr std::size_t kHeaderLimit = 512;
  unsigned char header[kHeaderLimit];
  // Only the first 512 bytes are examined; if the data chunk starts beyond them, the header stays
  // unchanged.
  const ssize_t got = pread(descriptor, header, sizeof header, 0);
  // Only a RIFF/WAVE file whose first chunk is a 16-byte fmt is rewritten, and any other layout
  // counts as success.
  if (got < 12 + 8 + 16 || std::memcmp(header, "RIFF", 4) != 0 ||
      std::memcmp(header + 8, "WAVE", 4) != 0 || std::memcmp(header + 12, "fmt ", 4) != 0 ||
      Read32(header + 16) != 16)
    return true;
  // The chunks between fmt and data, the padding taken out.
  std::vector<unsigned char> others;
  std::size_t at = 12 + 8 + 16;
  std::size_t dataAt = 0;
  while (at + 8 <= static_cast<std::size_t>(got))
  {
    if (std::memcmp(header + at, "data", 4) == 0)
    {
      dataAt = at;
      break;
    }
    const std::size_t size = Read32(header + at + 4);
    // Chunks are padded to an even size, so a chunk of size 5 ends 8 + 5 + 1 = 14 bytes after its
    // start.
    const std::size_t end = at + 8 + size + (size & 1);
    if (end > static_cast<std::size_t>(got)) return true;
    if (std::memcmp(header + at, "PAD ", 4) != 0)
      others.insert(others.end(), header + at, header + end);
    at = end;
  }
  // This is the end of the fmt chunk once its body grows from 16 to 18 bytes: offset 38.
  const std::size_t fmtEnd = 12 + 8 + 18;
  // The new layout has to fit before the data chunk: the 18-byte fmt, the kept chunks and at least
  // an 8-byte PAD header.
  if (dataAt == 0 || dataAt < fmtEnd + others.size() + 8) return true;

  std::vector<unsigned char> rebuilt(header + 12, header + 12 + 8 + 16);
  Write32(rebuilt.data() + 4, 18);
  rebuilt.push_back(0);
  rebuilt.push_back(0);
  rebuilt.insert(rebuilt.end(), others.begin(), others.end());
  // The PAD body fills the remaining gap. With data at 80 and no other chunks, it is 80 - 12 - 26
  // - 8 = 34 bytes.
  const std::size_t padding = dataAt - 12 - rebuilt.size() - 8;
  const unsigned char pad[8] = {'P', 'A', 'D', ' '};
  rebuilt.insert(rebuilt.end(), pad, pad + 8);
  Write32(rebuilt.data() + rebuilt.size() - 4, static_cast<std::uint32_t>(padding));
  // Growing the buffer to the data offset zero-fills the PAD body, so the pwrite at offset 12 ends
  // exactly where data begins.
  rebuilt.resize(dataAt - 12, 0);
  return pwrite(descriptor, rebuilt.data(), rebuilt.size(), 12) ==
         static_cast<ssize_t>(rebuilt.size());
}

std::string LowerExtension(const std::string& path)
{
  const std::size_t slash = path.find_last_of('/');
  const std::size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder, so "out.d/render" has no extension, and
  // "Mix.WAV" gives "wav".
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
  // A path with no extension is written as WAV. Every format is 32-bit float except FLAC, which is
  // 24-bit integer.
  if (extension.empty() || extension == "wav") return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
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
    : mPath(file.Destination()), mDescriptor(file.Descriptor()), mFormat(format),
      mChannels(channels)
{
  SF_INFO info{};
  info.samplerate = sampleRate;
  info.channels = channels;
  info.format = format;
  if (!sf_format_check(&info))
    ThrowBadInput("cannot write " + mPath + ": the format cannot hold " + std::to_string(channels) +
                  " channels at " + std::to_string(sampleRate) + " Hz");
  // SF_FALSE keeps the descriptor open after sf_close, because the AtomicFile closes it on Commit.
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
  // A write that returns fewer frames than were requested is reported as a failure.
  if (sf_writef_float(mFile, mInterleaved.data(), wanted) != wanted)
    ThrowBadInput("cannot write " + mPath + ": " + sf_strerror(mFile));
}

void AudioFileWriter::Finish()
{
  SNDFILE* file = mFile;
  // The handle is cleared first, so the destructor cannot close the stream a second time, whether
  // or not Finish throws.
  mFile = nullptr;
  sf_write_sync(file);
  // The error is read before sf_close, which releases the handle.
  const int error = sf_error(file);
  if (sf_close(file) != 0 || error != SF_ERR_NO_ERROR)
    ThrowBadInput("cannot write " + mPath + ": " + sf_error_number(error));
  // The header is patched after sf_close, once libsndfile has written its final header through the
  // shared descriptor.
  if (mFormat == (SF_FORMAT_WAV | SF_FORMAT_FLOAT) && !CompleteFloatFmtChunk(mDescriptor))
    ThrowBadInput("cannot write " + mPath + ": " + std::strerror(errno));
}
} // namespace velmo::host
