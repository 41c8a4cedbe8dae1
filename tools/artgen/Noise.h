#pragma once

#include <cmath>
#include <cstdint>

// Hash-based noise: the same inputs give the same values on every run, with no state.
namespace velmo::art
{
inline std::uint32_t Hash(std::uint32_t x)
{
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

// A value in [0, 1) for a pair of integers.
inline double Hash01(std::int32_t a, std::int32_t b)
{
  const std::uint32_t h =
      Hash(static_cast<std::uint32_t>(a) ^ Hash(static_cast<std::uint32_t>(b) + 0x9e3779b9U));
  return static_cast<double>(h >> 8) / 16777216.0;
}

// Smoothly interpolated noise along x, one independent sequence per channel, in [0, 1).
inline double ValueNoise(double x, std::int32_t channel)
{
  const double cell = std::floor(x);
  const double t = x - cell;
  const double s = t * t * (3.0 - 2.0 * t);
  const auto i = static_cast<std::int32_t>(cell);
  const double v0 = Hash01(i, channel);
  const double v1 = Hash01(i + 1, channel);
  return v0 + (v1 - v0) * s;
}
} // namespace velmo::art
