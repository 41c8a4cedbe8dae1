#pragma once

#include "Image.h"

namespace velmo::art
{
constexpr double kKnobSweepDegrees = 135.0;

// Radii of a knob frame, shared with the panel so that its scale sits just outside the arc.
struct KnobGeometry
{
  Point centre;
  double bodyRadius;
  double arcRadius;
  double arcHalfWidth;
  double scaleInner; // panel ticks run from here ...
  double scaleOuter; // ... to here
};

KnobGeometry KnobGeometryFor(int frameSize);

// Pointer angle of frame `index` (0-based) of `frames`: -135 degrees at the first frame
// (minimum) to +135 at the last (maximum), clockwise from twelve o'clock.
double KnobAngle(int index, int frames);

// A pixel of a knob's pointer, a stroke from inner to outer: hot near the knob's centre c,
// cooling towards its radius.
Colour PointerColour(Point p, Point c, double radius, Point inner, Point outer, double halfWidth);

enum class KnobScale
{
  Continuous, // a lit arc from the minimum up to the pointer
  Stepped     // one lamp per step, lit up to the current one
};

// All frames of a knob, stacked top to bottom.
Image RenderKnobStrip(int frameSize, int frames, KnobScale scale);
} // namespace velmo::art
