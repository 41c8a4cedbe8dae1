/*
 * A straight-alpha colour with helpers for building and blending colours. Lifted adds to each
 * channel without clamping and leaves alpha alone. Mix interpolates all four channels, alpha
 * included, and does not clamp t.
 */
#pragma once

namespace velmo::art
{
// A colour with straight (not premultiplied) alpha, each part 0 to 1.
struct Colour
{
  double r = 0.0;
  double g = 0.0;
  double b = 0.0;
  double a = 1.0;

  constexpr Colour WithAlpha(double alpha) const { return {r, g, b, alpha}; }
  constexpr Colour Scaled(double k) const { return {r * k, g * k, b * k, a}; }
  constexpr Colour Lifted(double amount) const { return {r + amount, g + amount, b + amount, a}; }
};

constexpr Colour Mix(const Colour& from, const Colour& to, double t)
{
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

constexpr Colour Grey(double level, double alpha = 1.0)
{
  return {level, level, level, alpha};
}
} // namespace velmo::art
