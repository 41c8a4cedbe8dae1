#pragma once

#include "host/AudioBuffer.h"

namespace velmo::host
{
// The built-in test material, stereo at 48 kHz, the same on every call (four seconds):
// a logarithmic sine sweep (what the equaliser does across the band), a harmonic tone that
// swells from quiet to loud (how the drive stage saturates), and decaying noise bursts with
// different noise left and right (transients, and the channels kept apart).
AudioBuffer MakeDefaultSignal();
} // namespace velmo::host
