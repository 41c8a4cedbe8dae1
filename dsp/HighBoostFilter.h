#pragma once

#include "dsp/Lanes.h"
#include "dsp/SecondOrderSection.h"

// Treble bell: an analog second-order prototype N(s)/D(s) with amount b and width c whose lift
// peaks near 11.3 kHz at a 48 kHz host rate, bilinear with s = T (1 - z^-1) / (1 + z^-1), no
// pre-warping. With the input gain of 10 its gain at DC and at Nyquist is 10/11 for every b.
template <class V> struct BasicHighBoostFilter : BasicSecondOrderSection<V>
{
  void SetCoefficients(double T, double b, double c)
  {
    // The two factors differ in the last digit as well as by ten; both are as fitted.
    const double p = 5.77933292094609e-07 * c + 2.62696950952095e-06 * b;
    const double q =
        b * (2.88966646047305e-05 - 2.62696950952096e-05 * b) + 6.35726621304072e-06 * c;
    const double T2 = T * T;
    this->SetRawCoefficients(1.15586658418922e-11 * T2 + p * T + 0.0160181067653717,
                             0.0320362135307433 - 2.31173316837844e-11 * T2,
                             1.15586658418922e-11 * T2 - p * T + 0.0160181067653717,
                             1.27145324260814e-10 * T2 + q * T + 0.176199174419089,
                             0.352398348838177 - 2.54290648521629e-10 * T2,
                             1.27145324260814e-10 * T2 - q * T + 0.176199174419089);
  }
};

using HighBoostFilter = BasicHighBoostFilter<double>;
using StereoHighBoostFilter = BasicHighBoostFilter<Double2>;
