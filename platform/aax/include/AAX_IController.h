#pragma once

#include "AAX.h"

#include <cstdint>

// The host's side of one processing object, given to AAX_IEffectParameters::Initialize. The
// host owns it; it stays valid until Uninitialize returns.
class AAX_IController
{
public:
  virtual ~AAX_IController() = default;

  // Any thread of the plug-in.
  virtual AAX_Result GetSampleRate(double* sampleRate) const = 0;
  // Any thread, the audio thread included: the plug-in reports a new latency only when it
  // changes.
  virtual AAX_Result SetSignalLatency(std::int32_t samples) = 0;
  // User-interface thread or the host's calling thread: the plug-in asks the host to take a new
  // normalised value for a parameter. The host may send it back through
  // SetParameterNormalizedValue.
  virtual AAX_Result PostSetValueRequest(AAX_CParamID id, double normalizedValue) = 0;
};
