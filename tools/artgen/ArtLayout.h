#pragma once

#include "Geometry.h"

// Where the editor places each control, in artwork pixels: the editor's logical layout times
// the artwork scale. The panel draws its labels and scales around these places.
namespace velmo::art
{
constexpr int kArtScale = 2;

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

constexpr ArtRect Place(int logicalX, int logicalY, int frameWidth, int frameHeight)
{
  return {logicalX * kArtScale, logicalY * kArtScale, frameWidth, frameHeight};
}

constexpr int kPanelWidth = 793 * kArtScale;
constexpr int kPanelHeight = 295 * kArtScale;

constexpr int kGainFrameSize = 264;
constexpr int kGainFrames = 11;
constexpr int kSmallKnobFrameSize = 178;
constexpr int kSmallKnobFrames = 51;
constexpr int kOversamplingFrameWidth = 257;
constexpr int kOversamplingFrameHeight = 33;
constexpr int kBypassFrameWidth = 122;
constexpr int kBypassFrameHeight = 266;
constexpr int kSwitchFrames = 2;

constexpr ArtRect kGainKnob = Place(374, 79, kGainFrameSize, kGainFrameSize);
constexpr ArtRect kHighBoostKnob = Place(43, 34, kSmallKnobFrameSize, kSmallKnobFrameSize);
constexpr ArtRect kHighAttenKnob = Place(220, 34, kSmallKnobFrameSize, kSmallKnobFrameSize);
constexpr ArtRect kLowBoostKnob = Place(43, 175, kSmallKnobFrameSize, kSmallKnobFrameSize);
constexpr ArtRect kLowAttenKnob = Place(220, 175, kSmallKnobFrameSize, kSmallKnobFrameSize);
constexpr ArtRect kAttenKnob = Place(529, 175, kSmallKnobFrameSize, kSmallKnobFrameSize);
constexpr ArtRect kOversamplingSwitch =
    Place(651, 208, kOversamplingFrameWidth, kOversamplingFrameHeight);
constexpr ArtRect kBypassSwitch = Place(684, 37, kBypassFrameWidth, kBypassFrameHeight);
} // namespace velmo::art
