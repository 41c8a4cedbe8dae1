/*
 * Renders a knob's film strip, one square frame per setting. KnobGeometryFor turns the frame size
 * into radii and KnobAngle gives each frame's pointer angle. Every frame gets its scale first, a
 * lit arc or a row of lamps, and then the body on top, so the body hides whatever of the scale's
 * glow falls inside it; StackVertically joins the frames.
 */
#include "KnobArt.h"

#include <cmath>

#include "Noise.h"
#include "Palette.h"

namespace velmo::art
{
namespace
{
constexpr int kGripRidges = 40;

// Light falls from the top: +1 at the top edge of a circle, -1 at the bottom.
double TopLight(Point p, Point centre, double radius)
{
  // Image y grows downward, hence the negation; the value is not clamped, so points further than
  // the radius above or below the centre go past ±1.
  return -(p.y - centre.y) / radius;
}

void DrawScaleArc(Image& frame, const KnobGeometry& g, double angle, bool lit)
{
  const double start = Radians(-kKnobSweepDegrees);
  const double end = Radians(kKnobSweepDegrees);
  const double hw = g.arcHalfWidth;
  // Bounds the work: the glow fades out 3.5 half-widths past the stroke's edge, at arcRadius plus
  // 4.5 half-widths, inside this reach.
  const double reach = g.arcRadius + hw * 5.0;
  const Point c = g.centre;
  frame.Shade(c.x - reach, c.y - reach, c.x + reach, c.y + reach,
              [&](Point p)
              { return kTrack.WithAlpha(Coverage(SdArc(p, c, g.arcRadius, hw, start, end))); });
  // RenderKnobStrip passes lit only for frames after the first, so the minimum shows a bare track.
  if (!lit) return;
  frame.Shade(c.x - reach, c.y - reach, c.x + reach, c.y + reach,
              [&](Point p)
              {
                const double d = SdArc(p, c, g.arcRadius, hw, start, angle);
                const double core = Coverage(d);
                const double glow = 0.32 * (1.0 - SmoothStep(0.0, hw * 3.5, d));
                return Mix(kAccent, kAccentHot, 0.25 * core).WithAlpha(std::max(core, glow));
              });
}

void DrawStepLamps(Image& frame, const KnobGeometry& g, int index, int frames)
{
  const double radius = g.arcHalfWidth * 1.25;
  for (int step = 0; step < frames; ++step)
  {
    const Point at = PolarPoint(g.centre, g.arcRadius, KnobAngle(step, frames));
    // Every step up to the frame's own is lit; the current one alone gets the hot colour and the
    // stronger glow (0.55 against 0.22).
    const bool lit = step <= index;
    const bool current = step == index;
    const double reach = radius * 5.0;
    frame.Shade(at.x - reach, at.y - reach, at.x + reach, at.y + reach,
                [&](Point p)
                {
                  const double d = SdCircle(p, at, radius);
                  const double core = Coverage(d);
                  if (!lit)
                  {
                    const double rim = 0.10 * TopLight(p, at, radius);
                    return Colour{0.16 + rim, 0.17 + rim, 0.19 + rim, core};
                  }
                  const double glow =
                      (current ? 0.55 : 0.22) * (1.0 - SmoothStep(0.0, radius * 3.0, d));
                  const Colour lamp = current ? kAccentHot : kAccent;
                  const double alpha = std::max(core, glow);
                  return Mix(kAccent, lamp, core).WithAlpha(alpha);
                });
  }
}

// Layers in order: a soft drop shadow, the body, the pointer's shadow, then the pointer, each
// composited over the last.
void DrawBody(Image& frame, const KnobGeometry& g, double angle)
{
  const Point c = g.centre;
  const double r = g.bodyRadius;
  const double capRadius = r * 0.74;

  // Soft shadow, a little below the knob.
  const Point shadowCentre{c.x, c.y + r * 0.07};
  const double shadowReach = r * 1.2;
  frame.Shade(c.x - shadowReach, c.y - shadowReach, c.x + shadowReach, c.y + shadowReach * 1.1,
              [&](Point p)
              {
                const double d = Distance(p, shadowCentre);
                // The shadow is 0.6 dark out to 0.9 of the radius and gone by 1.18, so only a thin
                // rim shows past the body, widest below, where its centre is offset.
                const double a = 0.6 * (1.0 - SmoothStep(r * 0.90, r * 1.18, d));
                return Colour{0.0, 0.0, 0.0, a};
              });

  frame.Shade(c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1,
              [&](Point p)
              {
                const double d = Distance(p, c);
                const double cover = Coverage(d - r);
                if (cover <= 0.0) return Colour{0, 0, 0, 0};
                const double light = TopLight(p, c, r);
                const double theta = AngleOf(p.x - c.x, p.y - c.y);

                // Three rings by distance: beyond capRadius + 1.5 the skirt, then a 1.5-pixel
                // groove, and the cap inside.
                if (d > capRadius + 1.5)
                {
                  // Skirt: dark anodised ring with grip ridges that turn with the pointer.
                  Colour skirt = Mix(kKnobSkirtShade, kKnobSkirtLit, (light + 1.0) * 0.5);
                  // Measured from the pointer angle, so the ridges turn with the knob from frame
                  // to frame.
                  const double ridge = std::cos(kGripRidges * (theta - angle));
                  skirt = skirt.Lifted(0.035 * ridge + 0.02 * ridge * light);
                  const double rim = SmoothStep(r - 3.0, r - 0.5, d) * std::max(0.0, light);
                  skirt = skirt.Lifted(0.16 * rim);
                  return skirt.WithAlpha(cover);
                }
                if (d > capRadius)
                {
                  // The groove between skirt and cap.
                  return kKnobGroove.WithAlpha(cover);
                }
                // Cap: turned aluminium, concentric tool marks and a conic sheen that stays with
                // the light.
                Colour cap = Mix(kKnobCapShade, kKnobCapLit, (light + 1.0) * 0.5);
                // Depends on theta alone, not the pointer angle, so the sheen stays put while the
                // knob turns; the fifth power narrows it to two opposite lobes.
                const double sheen = std::pow(std::abs(std::cos(theta + 0.55)), 5.0);
                cap = cap.Lifted(0.11 * sheen - 0.02);
                // Tool marks: one hashed value per band about 0.6 pixels wide, shifting brightness
                // by at most ±0.007; the hash makes every frame alike.
                cap = cap.Lifted(0.014 * (Hash01(static_cast<int>(d * 1.7), 41) - 0.5));
                const double bevel = SmoothStep(capRadius - 3.5, capRadius - 0.5, d);
                cap = cap.Lifted(0.10 * bevel * light);
                const double edge = Coverage(d - capRadius);
                return Mix(kKnobGroove, cap, edge).WithAlpha(cover);
              });

  // Pointer with a fine shadow, from near the centre across the skirt.
  const Point inner = PolarPoint(c, r * 0.30, angle);
  const Point outer = PolarPoint(c, r * 0.95, angle);
  const double hw = r * 0.045;
  const double reach = r + 4;
  frame.Shade(c.x - reach, c.y - reach, c.x + reach, c.y + reach,
              [&](Point p)
              {
                const Point lifted{p.x, p.y - hw * 0.6};
                const double d = SdSegment(lifted, inner, outer, hw);
                return Colour{0.0, 0.0, 0.0, 0.5 * (1.0 - SmoothStep(-hw, hw * 1.2, d))};
              });
  frame.Shade(c.x - reach, c.y - reach, c.x + reach, c.y + reach,
              [&](Point p) { return PointerColour(p, c, r, inner, outer, hw); });
}
} // namespace

Colour PointerColour(Point p, Point c, double radius, Point inner, Point outer, double halfWidth)
{
  // along is 0 at the centre and 1 at the radius or beyond; the mix goes at most 0.7 of the way to
  // kAccent, so the tip stays warm.
  const double along = Clamp01(Distance(p, c) / radius);
  return Mix(kAccentHot, kAccent, along * 0.7)
      .WithAlpha(Coverage(SdSegment(p, inner, outer, halfWidth)));
}

// Every radius is a fraction of the frame size; for 100 pixels: body 34, arc 45 with half-width
// 1.4, ticks from 49.9 to 53.9.
KnobGeometry KnobGeometryFor(int frameSize)
{
  const double s = frameSize;
  KnobGeometry g;
  g.centre = {s * 0.5, s * 0.5};
  g.bodyRadius = s * 0.34;
  g.arcRadius = s * 0.45;
  g.arcHalfWidth = s * 0.014;
  g.scaleInner = g.arcRadius + g.arcHalfWidth + s * 0.035;
  g.scaleOuter = g.scaleInner + s * 0.04;
  return g;
}

double KnobAngle(int index, int frames)
{
  // A single frame sits at the minimum instead of dividing by zero; with 5 frames, index 2 gives t
  // = 0.5 and so 0 degrees, twelve o'clock.
  const double t = frames > 1 ? static_cast<double>(index) / (frames - 1) : 0.0;
  return Radians(-kKnobSweepDegrees + 2.0 * kKnobSweepDegrees * t);
}

Image RenderKnobStrip(int frameSize, int frames, KnobScale scale)
{
  const KnobGeometry g = KnobGeometryFor(frameSize);
  std::vector<Image> strip;
  strip.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i)
  {
    Image frame(frameSize, frameSize);
    const double angle = KnobAngle(i, frames);
    if (scale == KnobScale::Stepped)
      DrawStepLamps(frame, g, i, frames);
    else
      DrawScaleArc(frame, g, angle, i > 0);
    DrawBody(frame, g, angle);
    strip.push_back(std::move(frame));
  }
  return StackVertically(strip);
}
} // namespace velmo::art
