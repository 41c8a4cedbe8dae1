/*
 * Sets up the processor from the profile and gives the default pass-through block processing,
 * sized by the largest channel counts parsed from the channel-I/O text.
 */
#include "IPlugProcessor.h"

#include "IPlugChannelIO.h"

#include <algorithm>
#include <cstring>

namespace iplug
{
IPlugProcessor::IPlugProcessor(const PluginProfile& profile) : mLatency(profile.latency)
{
  std::vector<std::unique_ptr<IOConfig>> configs;
  int maxInBuses = 0, maxOutBuses = 0;
  ParseChannelIOStr(profile.channelIOStr, configs, mMaxNInChans, mMaxNOutChans, maxInBuses,
                    maxOutBuses);
}

IPlugProcessor::~IPlugProcessor() = default;

void IPlugProcessor::RunSignalChain(sample** inputs, sample** outputs, int nFrames)
{
  if (nFrames <= 0) return;
  const size_t bytes = sizeof(sample) * static_cast<size_t>(nFrames);
  // With 2 inputs and 4 outputs, channels 0 and 1 are copied and channels 2 and 3 are cleared.
  const int nIn = std::min(mMaxNInChans, mMaxNOutChans);
  for (int c = 0; c < nIn; ++c)
    std::memmove(outputs[c], inputs[c], bytes);
  for (int c = nIn; c < mMaxNOutChans; ++c)
    std::memset(outputs[c], 0, bytes);
}
} // namespace iplug
