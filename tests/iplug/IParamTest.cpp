/*
 * Exercises IParam on its own: each test builds a fresh parameter and initialises it with InitInt
 * or InitDouble. It then checks the step, precision and range derived from that, how Constrain,
 * Set and the normalised calls place values, and the text that GetDisplay and GetDisplayWithLabel
 * produce. The two helpers turn those output-parameter getters into returned strings, so an
 * expectation can compare them directly.
 */
#include "IParam.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using iplug::IParam;

namespace
{
// Text of the current value alone; DisplayWithLabel below adds the unit label where one applies.
std::string Display(const IParam& p)
{
  std::string s;
  p.GetDisplay(s);
  return s;
}

std::string DisplayWithLabel(const IParam& p)
{
  std::string s;
  p.GetDisplayWithLabel(s);
  return s;
}
} // namespace

TEST(IParam, IntegerInitialiserMakesASteppedLinearParameter)
{
  IParam p;
  p.InitInt("Gain", 3, 0, 10, "", 0, "");
  EXPECT_EQ(p.Type(), IParam::kTypeInt);
  EXPECT_TRUE(p.GetStepped());
  EXPECT_TRUE(p.GetCanAutomate());
  EXPECT_EQ(p.GetStep(), 1.0);
  EXPECT_EQ(p.GetDisplayPrecision(), 0);
  EXPECT_EQ(p.Unit(), 21);
  EXPECT_EQ(p.Value(), 3.0);
  EXPECT_EQ(p.GetMin(), 0.0);
  EXPECT_EQ(p.GetMax(), 10.0);
}

TEST(IParam, DoubleInitialiserKeepsItsKindAndDerivesPrecisionFromStep)
{
  // Precision follows the step's decimal places, so 0.1 gives 1 and 0.25 gives 2, but the tiny
  // 1e-9 step shows that the count stops at 6.
  const struct
  {
    double step;
    int precision;
  } cases[] = {{0.1, 1}, {1.0, 0}, {0.25, 2}, {0.001, 3}, {1e-9, 6}};
  for (const auto& c : cases)
  {
    IParam p;
    p.InitDouble("x", 0.0, 0.0, 10.0, c.step);
    EXPECT_EQ(p.GetDisplayPrecision(), c.precision) << "step " << c.step;
    EXPECT_EQ(p.Type(), IParam::kTypeDouble);
    EXPECT_FALSE(p.GetStepped());
  }
}

TEST(IParam, MaximumBecomesMinimumPlusStepOnlyWhenThatIsLarger)
{
  // The minimum 2.0 plus the step 1.0 is 3.0, above the given 2.5, so the maximum is raised; for
  // Bypass, 0 plus 1 equals the given 1 and the maximum stays.
  IParam narrow;
  narrow.InitDouble("x", 0.0, 2.0, 2.5, 1.0);
  EXPECT_EQ(narrow.GetMax(), 3.0);

  IParam exact;
  exact.InitInt("Bypass", 1, 0, 1);
  EXPECT_EQ(exact.GetMax(), 1.0);
}

TEST(IParam, ConstraintRoundsSteppedHalvesAwayFromZeroThenClamps)
{
  IParam stepped;
  stepped.InitInt("Gain", 0, -10, 10);
  IParam atten;
  atten.InitDouble("Atten", 0.0, -12.0, 12.0, 0.1, "dB");

  // A stepped value rounds halves away from zero, 2.5 to 3 and -2.5 to -3, while 2.49 goes down to
  // 2, and beyond the range it clamps to ±10. The double parameter keeps 7.33 and 0.05 though its
  // step is 0.1, so only stepped parameters are rounded.
  const struct
  {
    const IParam* param;
    double in;
    double out;
  } cases[] = {{&stepped, 2.5, 3.0},  {&stepped, 0.5, 1.0},   {&stepped, -2.5, -3.0},
               {&stepped, 2.49, 2.0}, {&stepped, 15.0, 10.0}, {&stepped, -15.0, -10.0},
               {&atten, 15.0, 12.0},  {&atten, -13.0, -12.0}, {&atten, 7.33, 7.33},
               {&atten, 0.05, 0.05}};
  for (const auto& c : cases)
    EXPECT_EQ(c.param->Constrain(c.in), c.out) << c.in;
}

TEST(IParam, NotANumberIsStoredAsTheDefault)
{
  IParam p;
  p.InitDouble("Atten", 3.0, -12.0, 12.0, 0.1);
  // NaN is replaced by the default 3.0 rather than clamped.
  p.Set(std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(p.Value(), 3.0);
}

TEST(IParam, NormalisedConversionIsLinearAndClamped)
{
  IParam p;
  p.InitDouble("Atten", 0.0, -12.0, 12.0, 0.1);
  // The mapping is the minimum plus n times the span: 0.5 gives -12 + 0.5 * 24 = 0, 2.0 is clamped
  // to the maximum, and 6.0 maps back to (6 + 12) / 24 = 0.75.
  EXPECT_EQ(p.FromNormalized(0.0), -12.0);
  EXPECT_EQ(p.FromNormalized(1.0), 12.0);
  EXPECT_EQ(p.FromNormalized(0.5), 0.0);
  EXPECT_EQ(p.FromNormalized(2.0), 12.0);
  EXPECT_EQ(p.ToNormalized(6.0), 0.75);
  p.SetNormalized(0.25);
  EXPECT_EQ(p.Value(), -6.0);
  EXPECT_EQ(p.GetNormalized(), 0.25);

  IParam stepped;
  stepped.InitInt("Gain", 0, 0, 10);
  stepped.SetNormalized(0.26); // 2.6 lands on the nearest step
  EXPECT_EQ(stepped.Value(), 3.0);
}

TEST(IParam, DisplayUsesAnExactTextOrTheNumberAtItsPrecision)
{
  IParam gain;
  gain.InitInt("Gain", 0, 0, 10);
  gain.SetDisplayText(0.0, "20dB");
  gain.SetDisplayText(3.0, "35dB");
  gain.SetDisplayText(4.0, "");
  EXPECT_EQ(Display(gain), "20dB");
  gain.Set(3.0);
  EXPECT_EQ(Display(gain), "35dB");
  gain.Set(4.0); // an empty text falls back to the number
  EXPECT_EQ(Display(gain), "4");
  gain.Set(5.0);
  EXPECT_EQ(Display(gain), "5");

  IParam knob;
  knob.InitDouble("Low Boost", 0.0, 0.0, 10.0, 0.1);
  // 0.04 rounds to "0.0" at the one-digit precision of the 0.1 step.
  const struct
  {
    double value;
    const char* text;
  } cases[] = {{0.0, "0.0"}, {7.3, "7.3"}, {10.0, "10.0"}, {0.04, "0.0"}};
  for (const auto& c : cases)
  {
    knob.Set(c.value);
    EXPECT_EQ(Display(knob), c.text) << c.value;
  }
}

TEST(IParam, LabelIsShownUnlessTheWholePartHasADisplayText)
{
  IParam atten;
  atten.InitDouble("Atten", 0.0, -12.0, 12.0, 0.1, "dB");
  atten.Set(-3.5);
  EXPECT_EQ(DisplayWithLabel(atten), "-3.5 dB");
  // Negative zero prints without its sign.
  atten.Set(-0.0);
  EXPECT_EQ(DisplayWithLabel(atten), "0.0 dB");

  IParam over;
  // The "x" label is dropped when a display text covers the value.
  over.InitInt("Oversampling", 0, 0, 1, "x");
  over.SetDisplayText(0.0, "Oversampling Off");
  over.SetDisplayText(1.0, "Oversampling On");
  EXPECT_EQ(DisplayWithLabel(over), "Oversampling Off");
  over.Set(1.0);
  EXPECT_EQ(DisplayWithLabel(over), "Oversampling On");
}

TEST(IParam, NegatedAndSignedDisplayFlags)
{
  IParam p;
  // The negate flag shows the stored 2.0 as -2.0, and the sign flag puts a plus before a positive
  // value.
  p.InitDouble("x", 2.0, -5.0, 5.0, 0.1, "", IParam::kFlagNegateDisplay);
  EXPECT_EQ(Display(p), "-2.0");
  IParam s;
  s.InitDouble("x", 2.0, -5.0, 5.0, 0.1, "", IParam::kFlagSignDisplay);
  EXPECT_EQ(Display(s), "+2.0");
}

TEST(IParam, TextFieldsHoldThirtyOneCharacters)
{
  const std::string longText(40, 'a');
  IParam p;
  // The forty-character name, label, group and display text are each cut to their first 31
  // characters.
  p.InitDouble(longText.c_str(), 0.0, 0.0, 1.0, 0.1, longText.c_str(), 0, longText.c_str());
  p.SetDisplayText(0.0, longText.c_str());
  EXPECT_EQ(std::string(p.GetName()), std::string(31, 'a'));
  EXPECT_EQ(std::string(p.GetUnitLabel()), std::string(31, 'a'));
  EXPECT_EQ(std::string(p.GetGroup()), std::string(31, 'a'));
  EXPECT_EQ(Display(p), std::string(31, 'a'));
}
