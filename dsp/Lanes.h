#pragma once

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
