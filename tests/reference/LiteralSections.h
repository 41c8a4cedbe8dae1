/*
 * Scalar reference equaliser sections used by LiteralChain: two second-order sections and one
 * first-order section, each with its own input and output history. SetCoefficients builds
 * unnormalised coefficients from T and knob-derived values. Process runs one direct-form step and
 * divides by mA0. Coefficients can change while the history is kept, since nothing here resets it.
 */
#pragma once

#include <cmath>

// The equaliser sections written out as designed: scalar, coefficients not normalised, one
// division per sample step, gains from std::pow on every call.

struct LiteralLowFilter
{
  double mX1 = 0.0, mX2 = 0.0, mY1 = 0.0, mY2 = 0.0;
  double mA0 = 0.0, mA1 = 0.0, mA2 = 0.0, mB0 = 0.0, mB1 = 0.0, mB2 = 0.0;

  // b and c come from the low-attenuation and low-boost maps. Each coefficient is a quadratic in
  // T. B0 and B2 differ only in the sign of the T term, as do A0 and A2, and B1 and A1 have no T
  // term.
  void SetCoefficients(double T, double b, double c)
  {
    const double T2 = T * T;
    const double u = 1 - b;
    const double N2 = c * u * (2.29884190359605e-10 - 2.2427725888742e-10 * c);
    const double N1 = b * c * (4.07776834340763e-07 * c - 3.93334738124528e-07) +
                      c * (4.69962801577729e-07 - 4.8253592063657e-07 * c) +
                      3.48309379332735e-08 * u;
    const double N0 = b * c * (0.00113271342872434 * c - 0.00118934910016056) +
                      c * (0.0013204606795354 - 0.00126863904017126 * c) + 1.16103126444245e-05;
    const double M2 = c * u * (4.48554517774839e-10 * c - 4.5976838071921e-10);
    const double M0 = b * c * (0.00226542685744868 * c - 0.00237869820032112) +
                      c * (0.0026409213590708 - 0.00253727808034253 * c) + 2.3220625288849e-05;
    const double D2 = c * u * (3.07315913990487e-09 - 2.9380320914252e-09 * c);
    const double D1 = b * c * (8.63127632687948e-06 * c - 8.5981444590893e-06) +
                      c * (9.62253083905759e-06 - 9.61062035735455e-06 * c) +
                      4.65630172712859e-07 * u;
    const double D0 =
        b * (0.00113271342872434 * c * c + 5.66356714362171e-05 * c - 0.0013054522266048) -
        0.00126863904017126 * c * c - 6.25824169370199e-05 * c + 0.00146066228417576;
    const double E2 = c * u * (5.87606418285039e-09 * c - 6.14631827980974e-09);
    const double E0 =
        b * (0.00226542685744868 * c * c + 0.000113271342872434 * c - 0.00261090445320961) -
        0.00253727808034253 * c * c - 0.00012516483387404 * c + 0.00292132456835151;
    mB0 = N2 * T2 + N1 * T + N0;
    mB1 = M2 * T2 + M0;
    mB2 = N2 * T2 - N1 * T + N0;
    mA0 = D2 * T2 + D1 * T + D0;
    mA1 = E2 * T2 + E0;
    mA2 = D2 * T2 - D1 * T + D0;
  }

  // Process divides by mA0, which is zero until SetCoefficients has run. Each call scales the
  // input by 10, and the history keeps the scaled value.
  double Process(double x)
  {
    const double xs = std::pow(10.0, 1.0) * x;
    const double y = (mB0 * xs + mB1 * mX1 + mB2 * mX2 - mA1 * mY1 - mA2 * mY2) / mA0;
    mX2 = mX1;
    mX1 = xs;
    mY2 = mY1;
    mY1 = y;
    return y;
  }
};

struct LiteralHighBoostFilter
{
  double mX1 = 0.0, mX2 = 0.0, mY1 = 0.0, mY2 = 0.0;
  double mA0 = 0.0, mA1 = 0.0, mA2 = 0.0, mB0 = 0.0, mB1 = 0.0, mB2 = 0.0;

  // b is the mapped high-boost value, or 0.9 times the gain amount, and LiteralChain always passes
  // c as 1.0. P and Q are the T terms, added in B0 and A0 and subtracted in B2 and A2.
  void SetCoefficients(double T, double b, double c)
  {
    const double T2 = T * T;
    const double P = 5.77933292094609e-07 * c + 2.62696950952095e-06 * b;
    const double Q =
        b * (2.88966646047305e-05 - 2.62696950952096e-05 * b) + 6.35726621304072e-06 * c;
    mB0 = 1.15586658418922e-11 * T2 + P * T + 0.0160181067653717;
    mB1 = 0.0320362135307433 - 2.31173316837844e-11 * T2;
    mB2 = 1.15586658418922e-11 * T2 - P * T + 0.0160181067653717;
    mA0 = 1.27145324260814e-10 * T2 + Q * T + 0.176199174419089;
    mA1 = 0.352398348838177 - 2.54290648521629e-10 * T2;
    mA2 = 1.27145324260814e-10 * T2 - Q * T + 0.176199174419089;
  }

  double Process(double x)
  {
    const double xs = std::pow(10.0, 1.0) * x;
    const double y = (mB0 * xs + mB1 * mX1 + mB2 * mX2 - mA1 * mY1 - mA2 * mY2) / mA0;
    mX2 = mX1;
    mX1 = xs;
    mY2 = mY1;
    mY1 = y;
    return y;
  }
};

struct LiteralHighAttenFilter
{
  double mX1 = 0.0, mY1 = 0.0;
  double mA0 = 0.0, mA1 = 0.0, mB0 = 0.0, mB1 = 0.0;

  // First order: b0 equals b1, and A0 and A1 differ only in the sign of the T term. p is the
  // high-attenuation map result plus 0.05.
  void SetCoefficients(double T, double p)
  {
    mB0 = 0.0302480338777979 * p + 0.302480338777979;
    mB1 = 0.0302480338777979 * p + 0.302480338777979;
    mA0 = 0.302480338777979 + (0.0302480338777979 + 2.84331518451301e-05 * T) * p;
    mA1 = 0.302480338777979 + (0.0302480338777979 - 2.84331518451301e-05 * T) * p;
  }

  double Process(double x)
  {
    // The input is scaled by 10^0.1, about 1.259, and this scaled value is what mX1 keeps.
    const double xs = std::pow(10.0, 0.1) * x;
    const double y = (mB0 * xs + mB1 * mX1 - mA1 * mY1) / mA0;
    mX1 = xs;
    mY1 = y;
    return y;
  }
};
