/*
 * Paints the panel background under the controls. RenderPanel lays down brushed metal and a bevel,
 * then screws, a dividing groove, the tick scales and numerals around each knob, the labels and
 * the logo, in that order, so every marking is composited over the finished metal. Knob scales
 * take their radii from KnobGeometryFor and their angles from KnobAngle, the functions that draw
 * the knob frames, so ticks line up with the pointers.
 */
#include "PanelArt.h"

#include <array>
#include <cmath>
#include <string>

#include "ArtLayout.h"
#include "KnobArt.h"
#include "Noise.h"
#include "Palette.h"
#include "config/GainSteps.h"

namespace velmo::art
{
namespace
{
constexpr double kLabelSize = 25.0;
constexpr double kLabelTracking = 0.6;
constexpr double kNumeralSize = 18.0;
constexpr double kStepTextSize = 19.0;
constexpr double kLogoSize = 96.0;

void DrawBrushedMetal(Image& panel)
{
  const double w = panel.Width();
  const double h = panel.Height();
  panel.ShadeAll(
      [&](Point p)
      {
        // Each pixel row gets its own streak: a fixed hashed value plus value noise along x, with
        // the row as the noise channel, changing over about 70 pixels.
        const auto row = static_cast<std::int32_t>(p.y);
        // Long horizontal streaks: a value per row that drifts slowly along it.
        const double streak =
            0.55 * (Hash01(row, 3) - 0.5) + 0.45 * (ValueNoise(p.x / 70.0, row) - 0.5);
        const double fall = p.y / h;
        Colour c = Mix(kPanelTop, kPanelBottom, fall);
        c = c.Lifted(0.022 * streak);
        const double nx = p.x / w - 0.5;
        const double ny = p.y / h - 0.45;
        // Darkens towards the corners: a bottom corner (nx = ±0.5, ny = 0.55) scales by 1 - 0.35 ×
        // 0.43 ≈ 0.85, a top corner by about 0.87.
        const double vignette = 1.0 - 0.35 * (nx * nx + ny * ny * 0.6);
        return c.Scaled(vignette);
      });
}

void DrawBevel(Image& panel)
{
  const double w = panel.Width();
  const double h = panel.Height();
  panel.ShadeAll(
      [&](Point p)
      {
        const double edge = std::min({p.x, p.y, w - p.x, h - p.y});
        if (edge > 4.0) return Colour{0, 0, 0, 0};
        // Light comes from the top-left: the top and left bands get a faint white, the bottom and
        // right a black shade; near the top-right and bottom-left corners the lit test wins.
        const bool lit = p.y < 4.0 || p.x < 4.0;
        const double strength = 1.0 - edge / 4.0;
        return lit ? Grey(1.0, 0.10 * strength) : Grey(0.0, 0.45 * strength);
      });
}

// An engraved line: a dark cut with a lit lower lip.
void DrawGroove(Image& panel, Point from, Point to)
{
  // The box is padded by 3 pixels to hold the cut's half-width of 0.9 and the lip, offset 1.5 with
  // half-width 0.6.
  const double left = std::min(from.x, to.x) - 3;
  const double right = std::max(from.x, to.x) + 3;
  const double top = std::min(from.y, to.y) - 3;
  const double bottom = std::max(from.y, to.y) + 3;
  panel.Shade(left, top, right, bottom,
              [&](Point p) { return Grey(0.0, 0.55 * Coverage(SdSegment(p, from, to, 0.9))); });
  panel.Shade(left, top, right, bottom,
              [&](Point p)
              {
                return Grey(1.0, 0.07 * Coverage(SdSegment(p, {from.x + 1.5, from.y + 1.5},
                                                           {to.x + 1.5, to.y + 1.5}, 0.6)));
              });
}

void DrawScrew(Image& panel, Point c)
{
  const double r = 9.0;
  panel.Shade(
      c.x - r - 4, c.y - r - 4, c.x + r + 4, c.y + r + 6,
      [&](Point p) {
        // A soft shadow centred 1.5 pixels below the head, fading from one pixel inside its edge
        // to four outside; the box reaches 6 below for it.
        return Grey(0.0, 0.5 * (1.0 - SmoothStep(-1.0, 4.0, SdCircle(p, {c.x, c.y + 1.5}, r))));
      });
  panel.Shade(c.x - r - 1, c.y - r - 1, c.x + r + 1, c.y + r + 1,
              [&](Point p)
              {
                const double light = -(p.y - c.y) / r;
                // The slot's ends lie at -35 and 145 degrees, opposite each other, so the slot is
                // a diagonal through the centre.
                const Point a = PolarPoint(c, r * 0.62, Radians(-35.0));
                const Point b = PolarPoint(c, r * 0.62, Radians(145.0));
                const double slot = Coverage(SdSegment(p, a, b, 1.3));
                const Colour head = Grey(0.28 + 0.14 * light);
                return Mix(head, Grey(0.05), slot).WithAlpha(Coverage(SdCircle(p, c, r)));
              });
}

// Text pressed into the panel: a dark copy a little below, then the text itself.
void DrawEngraved(Image& panel, const Font& font, const std::string& text, Point at, double size,
                  const Colour& colour, double tracking = 0.0)
{
  // The shadow is drawn first so the text lands on top of it.
  font.Draw(panel, text, at.x, at.y + 1.5, size, kEngraveShadow, TextAlign::Centre, tracking);
  font.Draw(panel, text, at.x, at.y, size, colour, TextAlign::Centre, tracking);
}

// Text centred on a point, vertically by its capital height.
void DrawCentred(Image& panel, const Font& font, const std::string& text, Point centre, double size,
                 const Colour& colour)
{
  DrawEngraved(panel, font, text, {centre.x, centre.y + font.CapHeight(size) * 0.5}, size, colour);
}

void DrawTick(Image& panel, Point centre, double inner, double outer, double angle,
              double halfWidth, const Colour& colour)
{
  const Point a = PolarPoint(centre, inner, angle);
  const Point b = PolarPoint(centre, outer, angle);
  const double left = std::min(a.x, b.x) - 3;
  const double right = std::max(a.x, b.x) + 3;
  const double top = std::min(a.y, b.y) - 3;
  const double bottom = std::max(a.y, b.y) + 3;
  panel.Shade(left, top, right, bottom,
              [&](Point p) {
                return kEngraveShadow.WithAlpha(
                    0.5 * Coverage(SdSegment({p.x, p.y - 1.2}, a, b, halfWidth)));
              });
  panel.Shade(left, top, right, bottom,
              [&](Point p)
              { return colour.WithAlpha(colour.a * Coverage(SdSegment(p, a, b, halfWidth))); });
}

// Eleven ticks around a small knob, longer at the ends and the middle, with three numerals.
void DrawSmallKnobScale(Image& panel, const ArtFonts& fonts, const ArtRect& knob,
                        const std::array<const char*, 3>& numerals)
{
  const KnobGeometry g = KnobGeometryFor(knob.width);
  const Point c = knob.Centre();
  constexpr int kTicks = 11;
  for (int i = 0; i < kTicks; ++i)
  {
    // Ticks 0, 5 and 10 are major: they end 2 pixels past scaleOuter, the others 1.5 short of it.
    const bool major = i == 0 || i == kTicks / 2 || i == kTicks - 1;
    const double outer = major ? g.scaleOuter + 2.0 : g.scaleOuter - 1.5;
    DrawTick(panel, c, g.scaleInner, outer, KnobAngle(i, kTicks), major ? 1.4 : 1.0,
             major ? kLabel.WithAlpha(0.85) : kLabelDim.WithAlpha(0.9));
  }
  // Numerals sit 16 pixels beyond the ticks at the two ends and the middle.
  const double numeralRadius = g.scaleOuter + 16.0;
  const std::array<int, 3> at{0, kTicks / 2, kTicks - 1};
  for (std::size_t i = 0; i < at.size(); ++i)
    DrawCentred(panel, fonts.regular, numerals[i],
                PolarPoint(c, numeralRadius, KnobAngle(at[i], kTicks)), kNumeralSize, kLabelDim);
}

void DrawGainScale(Image& panel, const ArtFonts& fonts)
{
  const KnobGeometry g = KnobGeometryFor(kGainKnob.width);
  const Point c = kGainKnob.Centre();
  // One tick per gain frame at that frame's KnobAngle, so each tick matches a pointer position of
  // the gain strip.
  for (int step = 0; step < kGainFrames; ++step)
  {
    const double angle = KnobAngle(step, kGainFrames);
    DrawTick(panel, c, g.scaleInner, g.scaleOuter, angle, 1.4, kLabel.WithAlpha(0.8));
    // Step texts sit 26 pixels past the ticks; the first and last are bright, the rest dim.
    const double radius = g.scaleOuter + 26.0;
    // The step's own display text, as the value bubble shows it.
    DrawCentred(panel, fonts.regular, kGainSteps[step].text, PolarPoint(c, radius, angle),
                kStepTextSize,
                step == 0 || step == kGainFrames - 1 ? kLabel : kLabelDim.Lifted(0.08));
  }
}

void DrawLabelBelow(Image& panel, const ArtFonts& fonts, const char* text, const ArtRect& knob,
                    double gap)
{
  DrawEngraved(panel, fonts.medium, text, {knob.Centre().x, knob.Bottom() + gap}, kLabelSize,
               kLabel, kLabelTracking);
}

void DrawLogo(Image& panel, const ArtFonts& fonts, Point baselineCentre)
{
  const Font& font = fonts.light;
  const double tracking = 3.0;
  DrawEngraved(panel, font, "Velmo", baselineCentre, kLogoSize, Grey(0.90), tracking);
  // The accent rule spans the measured name minus 4 pixels at each end.
  const double width = font.Measure("Velmo", kLogoSize, tracking);
  const double y = baselineCentre.y + 22.0;
  const Point from{baselineCentre.x - width * 0.5 + 4.0, y};
  const Point to{baselineCentre.x + width * 0.5 - 4.0, y};
  panel.Shade(from.x - 4, y - 4, to.x + 4, y + 4,
              [&](Point p)
              {
                // Accent rule under the name, fading out towards its ends.
                const double fade =
                    1.0 - std::pow(std::abs((p.x - baselineCentre.x) / (width * 0.5)), 3.0);
                // Alpha falls with the cube of the distance from the centre: at half the name's
                // half-width 1 - 0.125 = 0.875, reaching 0 at the name's edges, a little past the
                // rule's ends.
                return kAccent.WithAlpha(Clamp01(fade) * Coverage(SdSegment(p, from, to, 1.5)));
              });
}
} // namespace

Image RenderPanel(const ArtFonts& fonts)
{
  Image panel(kPanelWidth, kPanelHeight);
  DrawBrushedMetal(panel);
  DrawBevel(panel);

  const double inset = 22.0;
  for (const Point screw :
       {Point{inset, inset}, Point{kPanelWidth - inset, inset}, Point{inset, kPanelHeight - inset},
        Point{kPanelWidth - inset, kPanelHeight - inset}})
    DrawScrew(panel, screw);

  // The equaliser keeps to the left of a groove; drive and output share the rest.
  const double grooveX = (kHighAttenKnob.Right() + kGainKnob.x) * 0.5 - 18.0;
  // The groove runs top to bottom 48 pixels short of each edge, at x midway between High Atten's
  // right edge and the gain knob's left edge, less 18.
  DrawGroove(panel, {grooveX, 48.0}, {grooveX, kPanelHeight - 48.0});

  const std::array<const char*, 3> unipolar{"0", "5", "10"};
  for (const ArtRect* knob : {&kHighBoostKnob, &kHighAttenKnob, &kLowBoostKnob, &kLowAttenKnob})
    DrawSmallKnobScale(panel, fonts, *knob, unipolar);
  // Atten's scale is bipolar, -12 to +12, with 0 on the middle tick at twelve o'clock.
  DrawSmallKnobScale(panel, fonts, kAttenKnob, {"-12", "0", "+12"});
  DrawGainScale(panel, fonts);

  DrawLabelBelow(panel, fonts, "High Boost", kHighBoostKnob, 44.0);
  DrawLabelBelow(panel, fonts, "High Atten", kHighAttenKnob, 44.0);
  DrawLabelBelow(panel, fonts, "Low Boost", kLowBoostKnob, 44.0);
  DrawLabelBelow(panel, fonts, "Low Atten", kLowAttenKnob, 44.0);
  DrawLabelBelow(panel, fonts, "Atten", kAttenKnob, 44.0);
  // Gain's label sits 56 pixels below the knob, against 44 for the others, whose numerals lie 16
  // pixels past their scales rather than Gain's 26.
  DrawLabelBelow(panel, fonts, "Gain", kGainKnob, 56.0);
  // Bypass is labelled above its switch, with the baseline 14 pixels over its top edge.
  DrawEngraved(panel, fonts.medium, "Bypass", {kBypassSwitch.Centre().x, kBypassSwitch.y - 14.0},
               kLabelSize, kLabel, kLabelTracking);
  DrawEngraved(panel, fonts.medium, "Oversampling",
               {kOversamplingSwitch.Centre().x, kOversamplingSwitch.Bottom() + 36.0}, kLabelSize,
               kLabel, kLabelTracking);

  // The logo is centred 10 pixels right of the midpoint between the gain knob and the bypass
  // switch, with its baseline at 150.
  DrawLogo(panel, fonts, {(kGainKnob.Right() + kBypassSwitch.x) * 0.5 + 10.0, 150.0});
  return panel;
}
} // namespace velmo::art
