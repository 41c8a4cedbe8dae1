#pragma once

#include "config/GainSteps.h"
#include "config/ParamIndex.h"
#include "config/VelmoConfig.h"

// The editor's panel, defined once: the editor places its controls by these rows and the
// artwork generator draws the strips and the panel's scales and labels around the same places,
// so a control's artwork and its hit area cannot drift apart.
namespace velmo::panel
{
// The artwork exists only at twice the logical size.
constexpr int kArtScale = 2;

// Logical pixels.
constexpr int kWidth = PLUG_WIDTH;
constexpr int kHeight = PLUG_HEIGHT;

constexpr const char* kBackgroundBitmap = "BG.png";

// A bitmap of frames stacked top to bottom, each frame this size in artwork pixels. The
// editor's logical frame is the artwork frame divided by the scale, truncated.
struct Strip
{
  const char* bitmap;
  int frames;
  int frameWidth;
  int frameHeight;
};

// One frame per Gain step.
constexpr Strip kGainStrip{"GAIN.png", kGainStepCount, 264, 264};
// Shared by the five continuous knobs.
constexpr Strip kSmallKnobStrip{"HLO.png", 51, 178, 178};
constexpr Strip kOversamplingStrip{"OVER.png", 2, 257, 33};
constexpr Strip kBypassStrip{"BYPASS.png", 2, 122, 266};

enum class ControlKind
{
  Knob,
  Switch
};

struct Control
{
  int paramIdx;
  ControlKind kind;
  Strip strip;
  // Top-left corner, logical pixels.
  int x;
  int y;
  bool showsBubble;
};

constexpr Control kGainKnob{kGain, ControlKind::Knob, kGainStrip, 374, 79, true};
constexpr Control kHighBoostKnob{kHighBoost, ControlKind::Knob, kSmallKnobStrip, 43, 34, true};
constexpr Control kHighAttenKnob{kHighAtten, ControlKind::Knob, kSmallKnobStrip, 220, 34, true};
constexpr Control kLowBoostKnob{kLowBoost, ControlKind::Knob, kSmallKnobStrip, 43, 175, true};
constexpr Control kLowAttenKnob{kLowAtten, ControlKind::Knob, kSmallKnobStrip, 220, 175, true};
constexpr Control kAttenKnob{kAtten, ControlKind::Knob, kSmallKnobStrip, 529, 175, true};
constexpr Control kOversamplingSwitch{
    kOversampling, ControlKind::Switch, kOversamplingStrip, 651, 208, true};
constexpr Control kBypassSwitch{kBypass, ControlKind::Switch, kBypassStrip, 684, 37, false};

// Attach order is draw order; the pointer is tested from the last one down.
constexpr Control kControls[] = {
    kGainKnob,     kHighBoostKnob, kHighAttenKnob,      kLowBoostKnob,
    kLowAttenKnob, kAttenKnob,     kOversamplingSwitch, kBypassSwitch,
};
} // namespace velmo::panel
