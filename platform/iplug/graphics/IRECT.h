#pragma once

#include <algorithm>

namespace iplug
{
namespace igraphics
{
// A rectangle in logical pixels: left, top, right, bottom.
struct IRECT
{
  float L = 0.f, T = 0.f, R = 0.f, B = 0.f;

  constexpr IRECT() = default;
  constexpr IRECT(float l, float t, float r, float b) : L(l), T(t), R(r), B(b) {}

  static constexpr IRECT MakeXYWH(float x, float y, float w, float h)
  {
    return IRECT(x, y, x + w, y + h);
  }

  constexpr float W() const { return R - L; }
  constexpr float H() const { return B - T; }
  constexpr float MW() const { return 0.5f * (L + R); }
  constexpr float MH() const { return 0.5f * (T + B); }
  // The all-zero rectangle stands for "none".
  constexpr bool Empty() const { return L == 0.f && T == 0.f && R == 0.f && B == 0.f; }
  constexpr bool Contains(float x, float y) const { return x >= L && x < R && y >= T && y < B; }

  constexpr IRECT GetPadded(float padding) const { return GetPadded(padding, padding); }
  constexpr IRECT GetPadded(float h, float v) const { return IRECT(L - h, T - v, R + h, B + v); }
  constexpr IRECT GetTranslated(float x, float y) const
  {
    return IRECT(L + x, T + y, R + x, B + y);
  }
  // The w x h rectangle in the bottom right-hand corner.
  constexpr IRECT GetFromBRHC(float w, float h) const { return IRECT(R - w, B - h, R, B); }
  constexpr IRECT GetCentredInside(float w, float h) const
  {
    const float l = MW() - 0.5f * w, t = MH() - 0.5f * h;
    return IRECT(l, t, l + w, t + h);
  }

  constexpr bool operator==(const IRECT&) const = default;
};
} // namespace igraphics
} // namespace iplug
