/*
 * Paints the Bypass switch as a two-frame strip. RenderFrame fills one frame-sized Image by
 * drawing the plate, then the lamp, then the toggle, in that order. Each layer is passed to Shade
 * or ShadeAll as a per-point callback that returns a colour with alpha. The shapes are signed
 * distances, negative inside, which Coverage turns into anti-aliased edges, while SmoothStep
 * softens the shadows and glows. The on flag changes only the lamp's glow and glass and the
 * lever's direction.
 */
#include "BypassArt.h"

#include <cmath>

#include "ArtLayout.h"
#include "Palette.h"

namespace velmo::art
{
namespace
{
void DrawPlate(Image& frame)
{
  const double w = kBypassFrameWidth;
  const double h = kBypassFrameHeight;
  frame.ShadeAll(
      [&](Point p)
      {
        const double d = SdRoundRect(p, 2.0, 2.0, w - 2.0, h - 2.0, 16.0);
        // The drop shadow samples the same rounded rectangle at p.y - 2, which draws it 2 px lower
        // than the plate. It fades out over the range -2 to 3 px, with a peak opacity of 0.45.
        const double shadow =
            0.45 *
            (1.0 - SmoothStep(-2.0, 3.0,
                              SdRoundRect({p.x, p.y - 2.0}, 2.0, 2.0, w - 2.0, h - 2.0, 16.0)));
        const double cover = Coverage(d);
        const Colour face =
            Mix(Colour{0.24, 0.25, 0.28}, Colour{0.11, 0.115, 0.13}, p.y / h)
                .Lifted(0.10 * (1.0 - SmoothStep(-2.5, -0.5, d)) * (1.0 - 1.6 * p.y / h));
        // Joins the plate and its shadow in one colour. Where only the shadow reaches, the colour
        // is black at the shadow's alpha. For example, with cover 0.2 and shadow 0.45, alpha is
        // 0.45 and the mix is 0.44 of the way toward the face.
        const double alpha = std::max(cover, shadow);
        return Mix(Colour{0.0, 0.0, 0.0}, face, alpha > 0.0 ? cover / alpha : 0.0).WithAlpha(alpha);
      });
  frame.ShadeAll(
      [&](Point p)
      {
        // An inner recess, inset 9 px with a corner radius of 10, drawn over the plate. Its top
        // darkens by 0.04, fading out between y 9 and y 18.
        const double cover = Coverage(SdRoundRect(p, 9.0, 9.0, w - 9.0, h - 9.0, 10.0));
        const double shade = 1.0 - SmoothStep(9.0, 18.0, p.y);
        return Colour{0.075, 0.079, 0.088}.Lifted(-0.04 * shade).WithAlpha(cover);
      });
}

void DrawLamp(Image& frame, bool on)
{
  const Point c{kBypassFrameWidth * 0.5, 68.0};
  const double bezel = 38.0;
  const double lens = 29.0;
  // The shaded box reaches 16 px past the bezel so that it holds the glow, which fades over 14 px.
  const double reach = bezel + 16.0;
  frame.Shade(c.x - reach, c.y - reach, c.x + reach, c.y + reach,
              [&](Point p)
              {
                // Light cast onto the plate by the lit lamp.
                if (!on) return Colour{0, 0, 0, 0};
                const double d = SdCircle(p, c, bezel);
                // The comparison (d > 0.0) counts as 0 or 1, so the glow exists only outside the
                // bezel. It runs from 0.28 at the bezel edge down to 0 at 14 px out.
                return kAccent.WithAlpha(0.28 * (1.0 - SmoothStep(0.0, 14.0, d)) * (d > 0.0));
              });
  frame.Shade(
      c.x - bezel - 1, c.y - bezel - 1, c.x + bezel + 1, c.y + bezel + 1,
      [&](Point p)
      {
        const double d = Distance(p, c);
        // The light factor is +1 at the top of the bezel, 0 at the centre line and -1 at the
        // bottom.
        const double light = -(p.y - c.y) / bezel;
        if (d > lens + 1.0)
        {
          // Chrome bezel: a bright ring that catches the light at the top, dark at the bottom.
          const double ring = (d - lens) / (bezel - lens);
          // The ring value runs from 0 at the lens to 1 at the bezel's outer edge, and the light
          // term changes sign across it. At the top of the inner edge, the level is 0.22 + 0.28 =
          // 0.50.
          const double level =
              0.22 + 0.28 * light * (1.0 - 2.0 * ring) + 0.12 * std::sin(ring * 3.1);
          return Grey(level).WithAlpha(Coverage(d - bezel));
        }
        // Between lens + 0.5 and lens + 1, edge is 0, so a thin opaque ring of Grey(0.05)
        // separates the glass from the chrome.
        const double edge = Coverage(d - lens);
        Colour glass;
        if (on)
        {
          // The heat value is 1 at the lens centre and 0 at its rim. Squaring it keeps the hot
          // colour in the middle.
          const double heat = 1.0 - Clamp01(d / lens);
          glass = Mix(Colour{0.85, 0.30, 0.05}, kAccentHot, heat * heat);
        }
        else
          glass =
              Mix(Colour{0.07, 0.025, 0.015}, Colour{0.22, 0.08, 0.04}, Clamp01(1.0 - d / lens));
        // Specular highlight of the domed glass, upper left.
        const double spot =
            1.0 - SmoothStep(0.0, lens * 0.45, Distance(p, {c.x - lens * 0.35, c.y - lens * 0.4}));
        glass = glass.Lifted((on ? 0.15 : 0.22) * spot);
        return Mix(Grey(0.05), glass, edge);
      });
}

void DrawToggle(Image& frame, bool on)
{
  // The lever points up when on, with its tip at y 132, and down when off, with its tip at y 236.
  const Point pivot{kBypassFrameWidth * 0.5, 184.0};
  const double lever = 52.0;
  const Point tip{pivot.x, on ? pivot.y - lever : pivot.y + lever};
  const double nut = 22.0;

  // Nut with its shadow.
  frame.Shade(pivot.x - nut - 8, pivot.y - nut - 8, pivot.x + nut + 8, pivot.y + nut + 10,
              [&](Point p)
              {
                // The nut's shadow is centred 3 px below the nut, which is why its box reaches 10
                // px below the nut but only 8 px above it.
                const double d = SdCircle(p, {pivot.x, pivot.y + 3.0}, nut);
                return Colour{0, 0, 0, 0.5 * (1.0 - SmoothStep(-2.0, 6.0, d))};
              });
  frame.Shade(pivot.x - nut - 1, pivot.y - nut - 1, pivot.x + nut + 1, pivot.y + nut + 1,
              [&](Point p)
              {
                const double d = Distance(p, pivot);
                const double light = -(p.y - pivot.y) / nut;
                // The inner 45% of the nut is a dark hole. Outside it, the level runs from 0.52 at
                // the top to 0.08 at the bottom.
                const double level = d < nut * 0.45 ? 0.06 : 0.30 + 0.22 * light;
                // A light line about 1.6 px wide traced around the hole's edge, at a radius of
                // 9.9.
                const double ring = Coverage(std::abs(d - nut * 0.45) - 0.8);
                return Mix(Grey(level), Grey(0.55), ring * 0.6).WithAlpha(Coverage(d - nut));
              });

  // The bat: a tapered chrome lever with a ball end, its shadow falling below it.
  const double baseHalf = 6.0;
  const double tipHalf = 9.5;
  const auto batDistance = [&](Point p)
  {
    // t is measured from the pivot by absolute height, so the same taper fits a lever pointing up
    // or down. The half-width grows from 6 to 9.5 along the quadratic.
    const double t = Clamp01(std::abs(p.y - pivot.y) / lever);
    const double half = baseHalf + (tipHalf - baseHalf) * t * t;
    const double stem = SdSegment(p, pivot, tip, half);
    return std::min(stem, SdCircle(p, tip, tipHalf + 1.5));
  };
  // The box is derived from whichever of the pivot and tip is higher, so both frames fit.
  const double top = std::min(pivot.y, tip.y) - tipHalf - 8;
  const double bottom = std::max(pivot.y, tip.y) + tipHalf + 10;
  frame.Shade(pivot.x - 20, top, pivot.x + 20, bottom,
              [&](Point p)
              {
                // The shadow is the bat's shape sampled at (-1.5, -4), which lays it 1.5 px right
                // of the bat and 4 px below it.
                const double d = batDistance({p.x - 1.5, p.y - 4.0});
                return Colour{0, 0, 0, 0.45 * (1.0 - SmoothStep(-1.0, 5.0, d))};
              });
  frame.Shade(pivot.x - 20, top, pivot.x + 20, bottom,
              [&](Point p)
              {
                const double u = (p.x - pivot.x) / tipHalf; // across the lever
                // The sheen peaks left of the lever's centre line, at u = -0.35. Together with the
                // -0.12 * u * u term, this rounds the chrome.
                const double sheen = std::exp(-(u + 0.35) * (u + 0.35) * 6.0);
                const double level = 0.30 + 0.55 * sheen - 0.12 * u * u;
                return Grey(level).WithAlpha(Coverage(batDistance(p)));
              });
  // The ball end, a polished sphere lit from the upper left.
  const double ball = tipHalf + 1.5;
  frame.Shade(
      tip.x - ball - 1, tip.y - ball - 1, tip.x + ball + 1, tip.y + ball + 1,
      [&](Point p)
      {
        const double spot =
            1.0 - SmoothStep(0.0, ball * 0.8, Distance(p, {tip.x - 3.0, tip.y - 3.5}));
        const double rim = SmoothStep(ball * 0.55, ball, Distance(p, tip));
        return Grey(0.34 + 0.55 * spot - 0.16 * rim).WithAlpha(Coverage(SdCircle(p, tip, ball)));
      });
}

Image RenderFrame(bool on)
{
  Image frame(kBypassFrameWidth, kBypassFrameHeight);
  DrawPlate(frame);
  DrawLamp(frame, on);
  DrawToggle(frame, on);
  return frame;
}
} // namespace

Image RenderBypassStrip()
{
  // The off frame comes first and the on frame second, so this order fixes which frame index means
  // on.
  return StackVertically({RenderFrame(false), RenderFrame(true)});
}
} // namespace velmo::art
