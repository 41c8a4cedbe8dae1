#pragma once

#include <cstdint>
#include <cstring>

// Two-lane double vector (GCC/clang vector extension). +, -, * and / act lane by lane with the
// same IEEE double operations as scalar code, so each lane gives the bit-identical result of the
// scalar computation. The stereo chain keeps left in lane 0 and right in lane 1.
using Double2 = double __attribute__((vector_size(16)));

template <class V> inline constexpr int kLaneCount = 1;
template <> inline constexpr int kLaneCount<Double2> = 2;

template <class V> inline V Broadcast(double x);
template <> inline double Broadcast<double>(double x)
{
  return x;
}
template <> inline Double2 Broadcast<Double2>(double x)
{
  return Double2{x, x};
}

inline Double2 MakeDouble2(double left, double right)
{
  return Double2{left, right};
}

inline double GetLane(double v, int)
{
  return v;
}
inline double GetLane(Double2 v, int lane)
{
  return v[lane];
}

inline void SetLane(double& v, int, double x)
{
  v = x;
}
inline void SetLane(Double2& v, int lane, double x)
{
  v[lane] = x;
}

// Zero in every lane whose value is finite, NaN in the others: x - x is 0 for finite x and NaN
// for NaN and either infinity. Summing such terms never overflows, so a state check can add them
// up and look once at the end.
template <class V> inline V NonFiniteProbe(V x)
{
  return x - x;
}

// For interleaved values (`entries` groups of kLanes doubles), whether each lane holds a NaN or an
// infinity anywhere. Tests the exponent bits, so the loop has no dependency chain through a
// floating-point sum.
template <int kLanes>
inline void FindNotFinite(const double* values, int entries, bool notFinite[kLanes])
{
  constexpr uint64_t kExponent = 0x7ff0000000000000u;
  uint64_t found[kLanes] = {};
  for (int e = 0; e < entries; ++e)
  {
    for (int lane = 0; lane < kLanes; ++lane)
    {
      uint64_t bits;
      std::memcpy(&bits, &values[e * kLanes + lane], sizeof bits);
      found[lane] |= static_cast<uint64_t>((bits & kExponent) == kExponent);
    }
  }
  for (int lane = 0; lane < kLanes; ++lane)
    notFinite[lane] = found[lane] != 0;
}
