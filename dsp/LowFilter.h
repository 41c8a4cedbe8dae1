#pragma once

#include "dsp/Lanes.h"
#include "dsp/SecondOrderSection.h"

// Low shelf/boost section: an analog second-order prototype N(s)/D(s) whose polynomial
// coefficients are fitted in b (the mapped "Low Atten", 0.99 .. 0.1) and c (the mapped
// "Low Boost", 0.01 .. 0.35), carried to the sample domain by s = T (1 - z^-1) / (1 + z^-1)
// without pre-warping. T is twice the host rate, the rate the section runs at.
template <class V> struct BasicLowFilter : BasicSecondOrderSection<V>
{
  void SetCoefficients(double T, double b, double c)
  {
    const double u = 1.0 - b;
    const double c2 = c * c;
    const double n2 = c * u * (2.29884190359605e-10 - 2.2427725888742e-10 * c);
    const double n1 = b * c * (4.07776834340763e-07 * c - 3.93334738124528e-07) +
                      c * (4.69962801577729e-07 - 4.8253592063657e-07 * c) +
                      3.48309379332735e-08 * u;
    const double n0 = b * c * (0.00113271342872434 * c - 0.00118934910016056) +
                      c * (0.0013204606795354 - 0.00126863904017126 * c) + 1.16103126444245e-05;
    const double m2 = c * u * (4.48554517774839e-10 * c - 4.5976838071921e-10);
    const double m0 = b * c * (0.00226542685744868 * c - 0.00237869820032112) +
                      c * (0.0026409213590708 - 0.00253727808034253 * c) + 2.3220625288849e-05;
    const double d2 = c * u * (3.07315913990487e-09 - 2.9380320914252e-09 * c);
    const double d1 = b * c * (8.63127632687948e-06 * c - 8.5981444590893e-06) +
                      c * (9.62253083905759e-06 - 9.61062035735455e-06 * c) +
                      4.65630172712859e-07 * u;
    const double d0 =
        b * (0.00113271342872434 * c2 + 5.66356714362171e-05 * c - 0.0013054522266048) -
        0.00126863904017126 * c2 - 6.25824169370199e-05 * c + 0.00146066228417576;
    const double e2 = c * u * (5.87606418285039e-09 * c - 6.14631827980974e-09);
    const double e0 =
        b * (0.00226542685744868 * c2 + 0.000113271342872434 * c - 0.00261090445320961) -
        0.00253727808034253 * c2 - 0.00012516483387404 * c + 0.00292132456835151;

    const double T2 = T * T;
    this->SetRawCoefficients(n2 * T2 + n1 * T + n0, m2 * T2 + m0, n2 * T2 - n1 * T + n0,
                             d2 * T2 + d1 * T + d0, e2 * T2 + e0, d2 * T2 - d1 * T + d0);
  }
};

using LowFilter = BasicLowFilter<double>;
using StereoLowFilter = BasicLowFilter<Double2>;
