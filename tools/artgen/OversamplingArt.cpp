/*
 * Draws the Oversampling switch's two frames, off then on, stacked into one strip. RenderFrame
 * builds each in layers: a bezel, the recessed well inside it, the lamp, then the state text; only
 * the lamp and the text differ between the frames.
 */
#include "OversamplingArt.h"

#include "ArtLayout.h"
#include "Palette.h"

namespace velmo::art
{
namespace
{
constexpr double kTextSize = 17.0;
constexpr double kTracking = 2.0;

Image RenderFrame(const ArtFonts& fonts, bool on)
{
  const double w = kOversamplingFrameWidth;
  const double h = kOversamplingFrameHeight;
  Image frame(kOversamplingFrameWidth, kOversamplingFrameHeight);

  // Bezel: lit from above, the inner well sunk into it.
  const double outerRadius = h * 0.5 - 0.5;
  // A radius of half the height makes the ends semicircular; the fill darkens from top to bottom.
  frame.ShadeAll(
      [&](Point p)
      {
        const double cover = Coverage(SdRoundRect(p, 0.5, 0.5, w - 0.5, h - 0.5, outerRadius));
        const double t = p.y / h;
        return Mix(Colour{0.30, 0.31, 0.34}, Colour{0.08, 0.085, 0.095}, t).WithAlpha(cover);
      });
  const double inset = 2.5;
  // The well is inset 2.5 pixels on every side and its radius shrinks by the same amount, so its
  // curve stays concentric with the bezel.
  const double innerRadius = outerRadius - inset;
  const auto wellDistance = [&](Point p)
  { return SdRoundRect(p, inset, inset, w - inset, h - inset, innerRadius); };
  frame.ShadeAll(
      [&](Point p)
      {
        const double cover = Coverage(wellDistance(p));
        const double shadow = 1.0 - SmoothStep(inset, inset + 6.0, p.y);
        return Colour{0.055, 0.058, 0.066}.Lifted(-0.04 * shadow).WithAlpha(cover);
      });

  // Lamp.
  const Point lamp{h * 0.5 + 6.0, h * 0.5};
  const double lampRadius = 6.5;
  frame.ShadeAll(
      [&](Point p)
      {
        const double d = SdCircle(p, lamp, lampRadius);
        const double core = Coverage(d);
        // The glow is scaled by the well's coverage, so it never lights the bezel.
        const double well = Coverage(wellDistance(p));
        if (!on)
        {
          const double spot =
              1.0 - SmoothStep(0.0, lampRadius * 0.7, Distance(p, {lamp.x - 2.0, lamp.y - 2.5}));
          return Colour{0.20, 0.10, 0.05}.Lifted(0.10 * spot).WithAlpha(core);
        }
        const double glow = 0.45 * (1.0 - SmoothStep(0.0, lampRadius * 2.6, d)) * well;
        const double heat = 1.0 - Clamp01(Distance(p, lamp) / lampRadius);
        return Mix(kAccent, kAccentHot, heat).WithAlpha(std::max(core, glow));
      });

  // State text, centred in the room right of the lamp.
  const double textX = (lamp.x + lampRadius + w - inset) * 0.5;
  // Dropping the baseline by half the capital height centres the capitals on the frame's middle.
  const double baseline = h * 0.5 + fonts.medium.CapHeight(kTextSize) * 0.5;
  const char* text = on ? "2x" : "OFF";
  const Colour colour = on ? kAccentHot : kLabelDim.Scaled(0.8);
  // Nine faint copies, the centre included, at offsets of up to a pixel each way.
  if (on)
  {
    // A soft halo: the text drawn faintly a pixel around itself.
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        fonts.medium.Draw(frame, text, textX + dx, baseline + dy, kTextSize,
                          kAccent.WithAlpha(0.18), TextAlign::Centre, kTracking);
  }
  fonts.medium.Draw(frame, text, textX, baseline, kTextSize, colour, TextAlign::Centre, kTracking);
  return frame;
}
} // namespace

Image RenderOversamplingStrip(const ArtFonts& fonts)
{
  return StackVertically({RenderFrame(fonts, false), RenderFrame(fonts, true)});
}
} // namespace velmo::art
