#pragma once

#include "host/AtomicFile.h"
#include "host/AudioStream.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace velmo::host
{
// Any file libsndfile reads, as floats, read a block at a time. The constructor throws
// HostError (bad input) for a missing, unreadable or unsupported file.
class AudioFileReader final : public AudioSource
{
public:
  explicit AudioFileReader(const std::string& path);
  ~AudioFileReader() override;

  int SampleRate() const override { return mSampleRate; }
  int ChannelCount() const override { return mChannels; }
  std::size_t FrameCount() const override { return mFrames; }
  std::size_t Read(float* const* channels, std::size_t maxFrames) override;

private:
  std::string mPath;
  SNDFILE* mFile = nullptr;
  int mSampleRate = 0;
  int mChannels = 0;
  std::size_t mFrames = 0;
  std::vector<float> mInterleaved;
};

// The libsndfile format that an output file's extension names (case aside): 32-bit float for
// .wav, .w64 and .aiff/.aif, 24-bit integer for .flac; a name without
// an extension is a .wav file. Nothing for an extension that cannot be written.
std::optional<int> OutputFormatFor(const std::string& path);
// "wav, w64, aiff, aif, flac" for the error that refuses another extension.
const char* WritableExtensions();

// An audio file written a block at a time into the temporary file of an AtomicFile, which the
// caller commits after Finish. The same audio gives the same bytes: no time stamps.
class AudioFileWriter
{
public:
  // Throws HostError (bad input) when the format cannot hold the rate or channel count.
  AudioFileWriter(AtomicFile& file, int format, int sampleRate, int channels);
  ~AudioFileWriter();
  AudioFileWriter(const AudioFileWriter&) = delete;
  AudioFileWriter& operator=(const AudioFileWriter&) = delete;

  void Write(const float* const* channels, std::size_t frames);
  // Completes the header. Throws HostError (bad input) when that fails.
  void Finish();

private:
  std::string mPath;
  int mDescriptor = -1;
  int mFormat = 0;
  SNDFILE* mFile = nullptr;
  int mChannels = 0;
  std::vector<float> mInterleaved;
};
} // namespace velmo::host
