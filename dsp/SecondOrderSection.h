#pragma once

#include "dsp/Lanes.h"

// Direct-form-I second-order section with a fixed input gain of 10, the shared sample step of the
// low and high-boost sections. The history holds the scaled input (10 x) and the output.
//
// mA0..mB2 keep the bilinear coefficients exactly as designed. For speed the sample step does not
// divide by mA0: SetRawCoefficients divides every coefficient by mA0 once (and folds the input gain
// into the current-input coefficient), so a step is five multiplies and four adds besides the
// multiply that forms the stored scaled input. This is
// algebraically the same section; results differ from the per-sample division only by rounding.
template <class V> struct BasicSecondOrderSection
{
  static constexpr double kInputGain = 10.0;

  V mX1{};
  V mX2{};
  V mY1{};
  V mY2{};
  V mA0{};
  V mA1{};
  V mA2{};
  V mB0{};
  V mB1{};
  V mB2{};

  V Process(V x)
  {
    Run run = BeginRun();
    const V y = run.Step(x);
    EndRun(run);
    return y;
  }

  // A stretch of steps on a copy of the state, which the compiler can keep in registers (the
  // block's output stores could otherwise alias the members). The copy holds the state in the
  // members' own form, scaled input included, so BeginRun and EndRun move it unchanged: where the
  // host splits the stream into blocks changes no bit of the result.
  struct Run
  {
    V g0, n1, n2, f1, f2;
    V x1, x2, y1, y2;

    V Step(V x)
    {
      const V scaled = kInputGain * x;
      // The older terms first and -a1/a0 * y1 last keeps the recursion's dependency short.
      V acc = n1 * x1 + n2 * x2;
      acc = acc - f2 * y2;
      acc = acc + g0 * x;
      const V y = acc - f1 * y1;
      x2 = x1;
      x1 = scaled;
      y2 = y1;
      y1 = y;
      return y;
    }

    // Step(0.0) without the products of the zero.
    V StepZero()
    {
      V acc = n1 * x1 + n2 * x2;
      acc = acc - f2 * y2;
      const V y = acc - f1 * y1;
      x2 = x1;
      x1 = V{};
      y2 = y1;
      y1 = y;
      return y;
    }

    // Zero in every lane whose state is finite, NaN in the others.
    V NonFinite() const
    {
      return NonFiniteProbe(x1) + NonFiniteProbe(x2) + NonFiniteProbe(y1) + NonFiniteProbe(y2);
    }
  };

  Run BeginRun() const
  {
    return {mNormB0Gain, mNormB1, mNormB2, mNormA1, mNormA2, mX1, mX2, mY1, mY2};
  }

  void EndRun(const Run& run)
  {
    mX1 = run.x1;
    mX2 = run.x2;
    mY1 = run.y1;
    mY2 = run.y2;
  }

  // A NaN or infinity that reached the history would circulate in the recursion for ever; clearing
  // the lanes whose history is no longer finite lets the output recover once the input is finite.
  void ClearIfNotFinite()
  {
    const V probe = BeginRun().NonFinite();
    for (int lane = 0; lane < kLaneCount<V>; ++lane)
    {
      if (GetLane(probe, lane) != 0.0)
      {
        SetLane(mX1, lane, 0.0);
        SetLane(mX2, lane, 0.0);
        SetLane(mY1, lane, 0.0);
        SetLane(mY2, lane, 0.0);
      }
    }
  }

protected:
  void SetRawCoefficients(double b0, double b1, double b2, double a0, double a1, double a2)
  {
    mB0 = Broadcast<V>(b0);
    mB1 = Broadcast<V>(b1);
    mB2 = Broadcast<V>(b2);
    mA0 = Broadcast<V>(a0);
    mA1 = Broadcast<V>(a1);
    mA2 = Broadcast<V>(a2);
    mNormB0Gain = Broadcast<V>(b0 / a0 * kInputGain);
    mNormB1 = Broadcast<V>(b1 / a0);
    mNormB2 = Broadcast<V>(b2 / a0);
    mNormA1 = Broadcast<V>(a1 / a0);
    mNormA2 = Broadcast<V>(a2 / a0);
  }

private:
  V mNormB0Gain{};
  V mNormB1{};
  V mNormB2{};
  V mNormA1{};
  V mNormA2{};
};
