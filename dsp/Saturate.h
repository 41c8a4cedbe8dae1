#pragma once

#include "dsp/Lanes.h"

#include <cmath>

// Asymmetric soft clipper: 1.2 x for small x whatever the drive d, 1.35 / d for large positive and
// -1.05 / d for large negative x. The even term 0.15 tanh(t^2) adds a level-dependent positive
// component. The evaluation order is fixed (no reassociation), and tanh(t) is computed once since
// both of its uses need the same value.
inline double Saturate(double x, double d)
{
  const double t = d * x;
  double a = 0.15 * std::tanh(t * t);
  const double tanhT = std::tanh(t);
  a = a + 0.2 * tanhT;
  a = a + tanhT;
  return a / d;
}

// Both channels at once; each lane computes exactly what the scalar form computes.
inline Double2 Saturate(Double2 x, Double2 d)
{
  const Double2 t = d * x;
  const Double2 tt = t * t;
  const Double2 tanhTT = {std::tanh(tt[0]), std::tanh(tt[1])};
  const Double2 tanhT = {std::tanh(t[0]), std::tanh(t[1])};
  Double2 a = 0.15 * tanhTT;
  a = a + 0.2 * tanhT;
  a = a + tanhT;
  return a / d;
}
