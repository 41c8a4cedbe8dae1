#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

// Signed distances (negative inside) for anti-aliased shapes: a pixel's coverage is the part
// of a one-pixel-wide edge that the shape covers at the pixel's centre.
namespace velmo::art
{
struct Point
{
  double x = 0.0;
  double y = 0.0;
};

inline double Clamp01(double v)
{
  return std::clamp(v, 0.0, 1.0);
}

inline double Coverage(double signedDistance)
{
  return Clamp01(0.5 - signedDistance);
}

inline double SmoothStep(double edge0, double edge1, double x)
{
  const double t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3.0 - 2.0 * t);
}

inline double Radians(double degrees)
{
  return degrees * std::numbers::pi / 180.0;
}

// Angles run clockwise from twelve o'clock, as a knob's pointer does (y grows downward).
inline double AngleOf(double dx, double dy)
{
  return std::atan2(dx, -dy);
}

inline Point PolarPoint(Point centre, double radius, double angle)
{
  return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

inline double Distance(Point a, Point b)
{
  return std::hypot(a.x - b.x, a.y - b.y);
}

inline double SdCircle(Point p, Point centre, double radius)
{
  return Distance(p, centre) - radius;
}

// A stroke from a to b with round ends.
inline double SdSegment(Point p, Point a, Point b, double halfWidth)
{
  const double abx = b.x - a.x;
  const double aby = b.y - a.y;
  const double lengthSquared = abx * abx + aby * aby;
  const double t =
      lengthSquared > 0.0 ? Clamp01(((p.x - a.x) * abx + (p.y - a.y) * aby) / lengthSquared) : 0.0;
  return Distance(p, {a.x + abx * t, a.y + aby * t}) - halfWidth;
}

inline double SdRoundRect(Point p, double left, double top, double right, double bottom,
                          double radius)
{
  const double cx = (left + right) * 0.5;
  const double cy = (top + bottom) * 0.5;
  const double qx = std::abs(p.x - cx) - ((right - left) * 0.5 - radius);
  const double qy = std::abs(p.y - cy) - ((bottom - top) * 0.5 - radius);
  const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
  return outside + std::min(std::max(qx, qy), 0.0) - radius;
}

// A stroke along the circle of the given radius from angle `from` to `to` (from <= to), with
// round ends.
inline double SdArc(Point p, Point centre, double radius, double halfWidth, double from, double to)
{
  const double angle = AngleOf(p.x - centre.x, p.y - centre.y);
  if (angle >= from && angle <= to) return std::abs(Distance(p, centre) - radius) - halfWidth;
  const double toStart = Distance(p, PolarPoint(centre, radius, from));
  const double toEnd = Distance(p, PolarPoint(centre, radius, to));
  return std::min(toStart, toEnd) - halfWidth;
}
} // namespace velmo::art
