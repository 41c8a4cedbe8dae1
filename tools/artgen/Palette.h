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

// The panel's metal, top to bottom.
constexpr Colour kPanelTop{0.175, 0.182, 0.198};
constexpr Colour kPanelBottom{0.085, 0.089, 0.098};

// A knob's skirt and cap from the side away from the light to the lit side, and the groove
// between them.
constexpr Colour kKnobSkirtShade{0.10, 0.105, 0.115};
constexpr Colour kKnobSkirtLit{0.25, 0.26, 0.29};
constexpr Colour kKnobCapShade{0.16, 0.165, 0.18};
constexpr Colour kKnobCapLit{0.40, 0.41, 0.44};
constexpr Colour kKnobGroove{0.035, 0.037, 0.042};
} // namespace velmo::art
