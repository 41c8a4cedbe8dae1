/*
 * Checks the knob map and the saturator against fixed values. Map runs a RangeMap from the 0..10
 * knob range onto [outMin, outMax] and reads mResult after Compute. The tests pin the exact end
 * values, including the high-atten offset of 0.05, and show that inputs outside 0..10 extrapolate.
 * For the saturator they pin its slope near zero, its unequal limits for large inputs of either
 * sign, the even term, and the lane-for-lane agreement of the stereo form.
 */
#include "dsp/RangeMap.h"
#include "dsp/Saturate.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
double Map(double value, double outMin, double outMax)
{
  RangeMap m{value, 0.0, 10.0, outMin, outMax, 0.0};
  m.Compute();
  return m.mResult;
}

TEST(RangeMap, KnobMapsAtBothEnds)
{
  struct
  {
    const char* knob;
    double outMin, outMax;
    double at0, at10;
  } cases[] = {
      {"High Boost", 0.001, 0.999, 0.001, 0.999},
      {"High Atten", 0.001, 0.999, 0.001, 0.999},
      {"Low Boost", 0.01, 0.35, 0.01, 0.35},
      {"Low Atten", 0.99, 0.1, 0.99, 0.09999999999999998},
  };
  for (const auto& c : cases)
  {
    EXPECT_EQ(Map(0.0, c.outMin, c.outMax), c.at0) << c.knob;
    EXPECT_EQ(Map(10.0, c.outMin, c.outMax), c.at10) << c.knob;
  }
  // What the high-atten sections receive.
  EXPECT_EQ(Map(0.0, 0.001, 0.999) + 0.05, 0.051000000000000004);
  EXPECT_EQ(Map(10.0, 0.001, 0.999) + 0.05, 1.049);
}

TEST(RangeMap, ExtrapolatesWithoutClamping)
{
  // The line runs on past the knob range: 20 is twice the range, so 0.01 + 2 × 0.34 = 0.69, and at
  // -10 the slope of -0.089 per unit gives 0.99 + 0.89 = 1.88.
  EXPECT_DOUBLE_EQ(Map(20.0, 0.01, 0.35), 0.69);
  EXPECT_DOUBLE_EQ(Map(-10.0, 0.99, 0.1), 1.88);
}

TEST(Saturate, CurveShape)
{
  for (double d : {std::pow(10.0, -1.25), 1.0, std::pow(10.0, 1.25)})
  {
    EXPECT_EQ(Saturate(0.0, d), 0.0);
    // Close to 1.2 x for small inputs, whatever the drive.
    EXPECT_NEAR(Saturate(1e-9, d) / 1e-9, 1.2, 1e-6) << "d " << d;
    EXPECT_NEAR(Saturate(-1e-9, d) / -1e-9, 1.2, 1e-6) << "d " << d;
    // Asymmetric ceilings.
    EXPECT_NEAR(Saturate(1e4 / d, d), 1.35 / d, 1e-12 / d) << "d " << d;
    EXPECT_NEAR(Saturate(-1e4 / d, d), -1.05 / d, 1e-12 / d) << "d " << d;
    // The even term lifts both polarities: f(x) + f(-x) = 0.3 tanh((d x)^2) / d >= 0.
    for (double x : {0.1, 1.0, 10.0})
      EXPECT_NEAR(Saturate(x / d, d) + Saturate(-x / d, d), 0.3 * std::tanh(x * x) / d, 1e-12 / d);
  }
}

TEST(Saturate, StereoLanesMatchTheScalarForm)
{
  const double d = std::pow(10.0, 0.25);
  // ASSERT_EQ rather than a tolerance, so each lane must match the scalar call bit for bit across
  // the whole sweep.
  for (double x = -20.0; x <= 20.0; x += 0.37)
  {
    const Double2 y = Saturate(MakeDouble2(x, -0.5 * x), Broadcast<Double2>(d));
    ASSERT_EQ(y[0], Saturate(x, d));
    ASSERT_EQ(y[1], Saturate(-0.5 * x, d));
  }
}
} // namespace
