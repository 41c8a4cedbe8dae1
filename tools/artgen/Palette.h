#pragma once

#include "Colour.h"

// The colours the panel and the controls share: dark graphite with one warm accent.
namespace velmo::art
{
constexpr Colour kAccent{1.0, 0.60, 0.18};
constexpr Colour kAccentHot{1.0, 0.86, 0.60};
constexpr Colour kLabel{0.83, 0.85, 0.88};
constexpr Colour kLabelDim{0.50, 0.53, 0.58};
constexpr Colour kTrack{0.040, 0.044, 0.050};
constexpr Colour kEngraveShadow{0.0, 0.0, 0.0, 0.55};
} // namespace velmo::art
