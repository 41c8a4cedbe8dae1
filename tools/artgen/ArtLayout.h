#pragma once

#include "Geometry.h"
#include "config/PanelLayout.h"

// The editor's panel layout in artwork pixels: each control's logical place times the artwork
// scale, with its frame as drawn. The panel draws its labels and scales around these places.
namespace velmo::art
{
using panel::kArtScale;

struct ArtRect
{
  int x;
  int y;
  int width;
  int height;

  constexpr Point Centre() const { return {x + width * 0.5, y + height * 0.5}; }
  constexpr double Right() const { return x + width; }
  constexpr double Bottom() const { return y + height; }
};

constexpr ArtRect Place(const panel::Control& control)
{
  return {control.x * kArtScale, control.y * kArtScale, control.strip.frameWidth,
          control.strip.frameHeight};
}

constexpr int kPanelWidth = panel::kWidth * kArtScale;
constexpr int kPanelHeight = panel::kHeight * kArtScale;

constexpr int kGainFrameSize = panel::kGainStrip.frameWidth;
constexpr int kGainFrames = panel::kGainStrip.frames;
constexpr int kSmallKnobFrameSize = panel::kSmallKnobStrip.frameWidth;
constexpr int kSmallKnobFrames = panel::kSmallKnobStrip.frames;
constexpr int kOversamplingFrameWidth = panel::kOversamplingStrip.frameWidth;
constexpr int kOversamplingFrameHeight = panel::kOversamplingStrip.frameHeight;
constexpr int kBypassFrameWidth = panel::kBypassStrip.frameWidth;
constexpr int kBypassFrameHeight = panel::kBypassStrip.frameHeight;
// A knob strip is drawn from one size.
static_assert(panel::kGainStrip.frameWidth == panel::kGainStrip.frameHeight);
static_assert(panel::kSmallKnobStrip.frameWidth == panel::kSmallKnobStrip.frameHeight);

constexpr ArtRect kGainKnob = Place(panel::kGainKnob);
constexpr ArtRect kHighBoostKnob = Place(panel::kHighBoostKnob);
constexpr ArtRect kHighAttenKnob = Place(panel::kHighAttenKnob);
constexpr ArtRect kLowBoostKnob = Place(panel::kLowBoostKnob);
constexpr ArtRect kLowAttenKnob = Place(panel::kLowAttenKnob);
constexpr ArtRect kAttenKnob = Place(panel::kAttenKnob);
constexpr ArtRect kOversamplingSwitch = Place(panel::kOversamplingSwitch);
constexpr ArtRect kBypassSwitch = Place(panel::kBypassSwitch);
} // namespace velmo::art
