#pragma once

#include <cstdint>

// One block of audio as the host hands it to RenderAudio. Each input and output channel holds
// fNumFrames samples; the channel counts are the component's (1 for mono, 2 for stereo).
struct AAX_SRenderContext
{
  float** fInputs = nullptr;
  float** fOutputs = nullptr;
  std::int32_t fNumInputChannels = 0;
  std::int32_t fNumOutputChannels = 0;
  std::int32_t fNumFrames = 0;
  bool fMasterBypass = false; // the host's own bypass of the insert
};
