#pragma once

// Positions in the framework's parameter list; the host sees index i as identifier i + 1 and the
// editor binds each control by index.
enum ParamIndex
{
  kGain = 0,
  kHighBoost,
  kHighAtten,
  kLowBoost,
  kLowAtten,
  kAtten,
  kOversampling,
  kBypass,
  kParamCount
};
