#pragma once

#include "dsp/Lanes.h"

// First-order low-pass K / (D1 s + K), bilinear with s = T (1 - z^-1) / (1 + z^-1), no
// pre-warping, after a fixed input gain of 10^0.1 (+2 dB), so the gain at DC is +2 dB for every p.
//
// mA0, mA1, mB0, mB1 keep the coefficients as designed; the sample step uses copies divided by
// mA0 once per coefficient call (input gain folded in), so it needs no division. Algebraically the
// same section; only the rounding differs from a per-sample division.
template <class V> struct BasicHighAttenFilter
{
  // std::pow(10.0, 0.1) in double precision.
  static constexpr double kInputGain = 1.2589254117941673;

  V mX1{};
  V mY1{};
  V mA0{};
  V mA1{};
  V mB0{};
  V mB1{};

  void SetCoefficients(double T, double p)
  {
    const double k = 0.0302480338777979 * p + 0.302480338777979;
    const double a0 = 0.302480338777979 + (0.0302480338777979 + 2.84331518451301e-05 * T) * p;
    const double a1 = 0.302480338777979 + (0.0302480338777979 - 2.84331518451301e-05 * T) * p;
    mB0 = Broadcast<V>(k);
    mB1 = Broadcast<V>(k);
    mA0 = Broadcast<V>(a0);
    mA1 = Broadcast<V>(a1);
    mNormB0Gain = Broadcast<V>(k / a0 * kInputGain);
    mNormB1 = Broadcast<V>(k / a0);
    mNormA1 = Broadcast<V>(a1 / a0);
  }

  V Process(V x)
  {
    Run run = BeginRun();
    const V y = run.Step(x);
    EndRun(run);
    return y;
  }

  // A stretch of steps on a copy of the state, moved in and out unchanged; see
  // BasicSecondOrderSection::Run.
  struct Run
  {
    V g0, n1, f1;
    V x1, y1;

    V Step(V x)
    {
      const V scaled = kInputGain * x;
      const V acc = n1 * x1 + g0 * x;
      const V y = acc - f1 * y1;
      x1 = scaled;
      y1 = y;
      return y;
    }

    // Zero in every lane whose state is finite, NaN in the others.
    V NonFinite() const { return NonFiniteProbe(x1) + NonFiniteProbe(y1); }
  };

  Run BeginRun() const { return {mNormB0Gain, mNormB1, mNormA1, mX1, mY1}; }

  void EndRun(const Run& run)
  {
    mX1 = run.x1;
    mY1 = run.y1;
  }

  // See BasicSecondOrderSection::ClearIfNotFinite.
  void ClearIfNotFinite()
  {
    const V probe = BeginRun().NonFinite();
    for (int lane = 0; lane < kLaneCount<V>; ++lane)
    {
      if (GetLane(probe, lane) != 0.0)
      {
        SetLane(mX1, lane, 0.0);
        SetLane(mY1, lane, 0.0);
      }
    }
  }

private:
  V mNormB0Gain{};
  V mNormB1{};
  V mNormA1{};
};

using HighAttenFilter = BasicHighAttenFilter<double>;
using StereoHighAttenFilter = BasicHighAttenFilter<Double2>;
