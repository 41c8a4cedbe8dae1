#include "IconArt.h"

#include <algorithm>

#include "KnobArt.h"
#include "Palette.h"

namespace velmo::art
{
namespace
{
// Where the pointer and the lit part of the scale stop: well up the scale, as a drive setting.
constexpr double kPointerDegrees = 60.0;

// Below about a pixel a stroke fades to nothing at 16 pixels, so strokes keep that width.
double StrokeHalfWidth(double size, double fraction)
{
  return std::max(0.75, size * fraction);
}

// The rounded plate everything is drawn on; nothing, the scale's glow included, reaches past it.
struct Plate
{
  double size;

  double Inset() const { return size / 16.0; }
  double SignedDistance(Point p) const
  {
    return SdRoundRect(p, Inset(), Inset(), size - Inset(), size - Inset(), size * 0.2);
  }
  Colour Clip(Point p, const Colour& c) const
  {
    return c.WithAlpha(c.a * Coverage(SignedDistance(p)));
  }
};

void DrawPlate(Image& icon, const Plate& plate)
{
  const double s = plate.size;
  icon.ShadeAll(
      [&](Point p)
      {
        const double d = plate.SignedDistance(p);
        // The panel's metal, a little lifted: at this size the plate is mostly its lower half.
        const double fall = (p.y - plate.Inset()) / (s - 2.0 * plate.Inset());
        const Colour metal = Mix(kPanelTop, kPanelBottom, fall).Lifted(0.03);
        // A lit upper rim and a dark outline keep the plate apart from light and dark desktops.
        const double rim = (1.0 - SmoothStep(-1.6, -0.6, d)) * Clamp01(1.0 - 2.0 * p.y / s);
        const double outline = 1.0 - SmoothStep(-1.2, -0.4, d);
        const Colour face = Mix(metal.Lifted(0.12 * rim), kKnobGroove, 0.8 * outline);
        return face.WithAlpha(Coverage(d));
      });
}

void DrawScale(Image& icon, const Plate& plate, Point c, double radius, double halfWidth)
{
  const double start = Radians(-kKnobSweepDegrees);
  const double end = Radians(kKnobSweepDegrees);
  const double lit = Radians(kPointerDegrees);
  icon.ShadeAll(
      [&](Point p)
      {
        const double d = SdArc(p, c, radius, halfWidth, start, end);
        return plate.Clip(p, kTrack.WithAlpha(Coverage(d)));
      });
  icon.ShadeAll(
      [&](Point p)
      {
        const double d = SdArc(p, c, radius, halfWidth, start, lit);
        const double core = Coverage(d);
        const double glow = 0.25 * (1.0 - SmoothStep(0.0, halfWidth * 2.5, d));
        return plate.Clip(p, Mix(kAccent, kAccentHot, 0.25 * core).WithAlpha(std::max(core, glow)));
      });
}

void DrawKnob(Image& icon, Point c, double radius, double pointerHalfWidth)
{
  // The cap and its groove only where there are pixels enough to show them.
  const bool withCap = icon.Width() >= 32;
  const double capRadius = radius * 0.72;
  icon.ShadeAll(
      [&](Point p)
      {
        const double d = Distance(p, c);
        const double light = (1.0 - (p.y - c.y) / radius) * 0.5;
        Colour face = Mix(kKnobSkirtShade, kKnobSkirtLit, light);
        if (withCap)
        {
          face = Mix(face, kKnobGroove, Coverage(d - capRadius - 0.8));
          face = Mix(face, Mix(kKnobCapShade, kKnobCapLit, light), Coverage(d - capRadius));
        }
        return face.WithAlpha(Coverage(d - radius));
      });
  const double angle = Radians(kPointerDegrees);
  const Point inner = PolarPoint(c, radius * 0.15, angle);
  const Point outer = PolarPoint(c, radius * 0.92, angle);
  icon.ShadeAll([&](Point p)
                { return PointerColour(p, c, radius, inner, outer, pointerHalfWidth); });
}
} // namespace

Image RenderIcon(int size)
{
  Image icon(size, size);
  const double s = size;
  const Plate plate{s};
  const Point centre{s * 0.5, s * 0.52};
  DrawPlate(icon, plate);
  DrawScale(icon, plate, centre, s * 0.34, StrokeHalfWidth(s, 0.05));
  DrawKnob(icon, centre, s * 0.22, StrokeHalfWidth(s, 0.04));
  return icon;
}
} // namespace velmo::art
