#pragma once

#include "IPlugConstants.h"
#include "PluginProfile.h"

namespace iplug
{
// The audio-processing side of a plug-in: block processing, reset, sample rate, block size and
// latency.
class IPlugProcessor
{
public:
  explicit IPlugProcessor(const PluginProfile& profile);
  virtual ~IPlugProcessor();

  // Block processing, on the host's audio thread. The default copies input channel i to output
  // channel i and clears the remaining outputs.
  virtual void RunSignalChain(sample** inputs, sample** outputs, int nFrames);

  // Reset hook: after initialisation, and on the audio thread before a block that is larger
  // than any before.
  virtual void ClearHalfbandStates() {}

  double GetSampleRate() const { return mSampleRate; }
  void SetSampleRate(double sampleRate) { mSampleRate = sampleRate; }
  int GetBlockSize() const { return mBlockSize; }
  void SetBlockSize(int blockSize) { mBlockSize = blockSize; }
  int GetLatency() const { return mLatency; }
  // Stores the latency; host formats override it to tell the host as well.
  virtual void SetLatency(int latency) { mLatency = latency; }

  int MaxNChannels(bool input) const { return input ? mMaxNInChans : mMaxNOutChans; }

private:
  double mSampleRate = kDefaultSampleRate;
  int mBlockSize = 0;
  int mLatency;
  int mMaxNInChans = 0;
  int mMaxNOutChans = 0;
};
} // namespace iplug
