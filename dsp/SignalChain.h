#pragma once

#include "dsp/ChainState.h"
#include "dsp/Lanes.h"

#include <cstdint>

// One block of the signal chain on two channels: the maps and section coefficients at the block
// start (the sections at twice `sampleRate`), then every frame. Audio thread.
void ProcessChainBlock(ChainState& chain, const double* const* inputs, double* const* outputs,
                       int nFrames, double sampleRate);

// The saturator stage over consecutive samples: sample i is shifted[i] (both channels), processed
// with the oversampling factor factor[i] as that sample read it; the stage's result goes to
// saturated[i]. Where the factor changes, each run of equal factors goes through its own path.
void RunSaturatorStage(ChainState& chain, const Double2* shifted, const int32_t* factor,
                       Double2* saturated, int count);
