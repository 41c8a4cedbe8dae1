#pragma once

#include "dsp/ChainState.h"
#include "dsp/Lanes.h"

#include <cstdint>

// The chain's operations in free-function form, for callers that hold a ChainState by reference.
// Audio thread.
inline void ProcessChainBlock(ChainState& chain, const double* const* inputs,
                              double* const* outputs, int nFrames, double sampleRate)
{
  chain.ProcessChainBlock(inputs, outputs, nFrames, sampleRate);
}

inline void RunSaturatorStage(ChainState& chain, const Double2* shifted, const int32_t* factor,
                              Double2* saturated, int count)
{
  chain.RunSaturatorStage(shifted, factor, saturated, count);
}
