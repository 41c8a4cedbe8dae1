#pragma once

#include "host/AudioStream.h"

#include <memory>

namespace velmo::host
{
// The built-in test material, stereo at 48 kHz, the same on every call (four seconds):
// a logarithmic sine sweep (what the equaliser does across the band), a harmonic tone that
// swells from quiet to loud (how the drive stage saturates), and decaying noise bursts with
// different noise left and right (transients, and the channels kept apart).
// It is made a block at a time as it is read.
std::unique_ptr<AudioSource> MakeDefaultSignal();
} // namespace velmo::host
