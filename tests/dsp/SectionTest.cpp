/*
 * Checks the equaliser sections' designed and running responses. ResponseDb evaluates a section's
 * coefficients directly, and RowResponseDb builds a fresh section from a table row. ChainSetUp
 * instead sets knobs on a ChainState and runs a zero-frame block, so that the block start sets up
 * the sections. ImpulseResponse then steps them as the chain does, and the second ResponseDb
 * transforms the result. Both paths must reproduce kResponseTable. Further tests cover the peaks,
 * gains at DC and Nyquist, pole radii at every rate, and how history behaves under Process,
 * SetCoefficients and ClearIfNotFinite.
 */
#include "dsp/HighAttenFilter.h"
#include "dsp/HighBoostFilter.h"
#include "dsp/LowFilter.h"
#include "dsp/ChainState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <memory>
#include <numbers>
#include <tuple>
#include <vector>

namespace
{
constexpr double kHostRate = 48000.0;
// The sections run at twice the host rate, so every response here is taken against T = 96000.
constexpr double kT = 2.0 * kHostRate;

// Magnitude in dB of g * B(z) / A(z) at f, for a section running at T samples per second.
template <class Section> double ResponseDb(const Section& s, double gain, double f, double T)
{
  // z1 is z^-1 on the unit circle at f. At f = T/2 it is -1.
  const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * f / T);
  std::complex<double> num;
  std::complex<double> den;
  // The high-atten section is first order and has no mB2, so this picks the shorter polynomials
  // for it.
  if constexpr (requires { s.mB2; })
  {
    num = s.mB0 + s.mB1 * z1 + s.mB2 * z1 * z1;
    den = s.mA0 + s.mA1 * z1 + s.mA2 * z1 * z1;
  }
  else
  {
    num = s.mB0 + s.mB1 * z1;
    den = s.mA0 + s.mA1 * z1;
  }
  // The gain stands in for the section's input scaling. A ratio of 10/11 comes out as about -0.83
  // dB, which is the -0.8 of the flat high-boost rows.
  return 20.0 * std::log10(gain * std::abs(num / den));
}

// HighLift and HighBoost use the same section type, and RowResponseDb treats them alike. They
// differ only in which chain member ChainSetUp's sections come from.
enum class Kind
{
  Low,
  HighBoost,
  HighLift, // the high-boost type as the drive-dependent gain filter
  HighAtten
};

// The knobs and the "Gain" step's high-lift amount that give a row's values.
struct Knobs
{
  double lowBoost = 0.0;
  double lowAtten = 0.0;
  double highBoost = 0.0;
  double highAtten = 0.0;
  double gainFilterAmount = 0.01; // "Gain" step 0
};

struct ResponseRow
{
  const char* setting;
  Kind kind;
  double b; // b, or p for the high-atten section
  double c;
  Knobs knobs;
  // Expected magnitudes at the matching entries of kFrequencies. The tests allow 0.1 dB either
  // way.
  double dB[6];
};

constexpr double kFrequencies[6] = {20, 100, 1000, 5000, 10000, 20000};

// Designs a fresh section from the row's b and c, or from p alone for high atten. It applies that
// type's kInputGain. The row's knobs are not used here.
double RowResponseDb(const ResponseRow& row, double f, double T = kT)
{
  switch (row.kind)
  {
  case Kind::Low:
  {
    LowFilter s;
    s.SetCoefficients(T, row.b, row.c);
    return ResponseDb(s, LowFilter::kInputGain, f, T);
  }
  case Kind::HighBoost:
  case Kind::HighLift:
  {
    HighBoostFilter s;
    s.SetCoefficients(T, row.b, row.c);
    return ResponseDb(s, HighBoostFilter::kInputGain, f, T);
  }
  case Kind::HighAtten:
  {
    HighAttenFilter s;
    s.SetCoefficients(T, row.b);
    return ResponseDb(s, HighAttenFilter::kInputGain, f, T);
  }
  }
  // Reached only for a value outside the four enumerators.
  return 0.0;
}

// Each row's b and c are what its knobs map to. For example, Low Atten 10 gives 0.1, and the
// high-lift b values are 0.9 × 0.01 = 0.009 and 0.9 × 0.6 = 0.54. High-atten p is the mapped value
// plus 0.05, so 0.051 and 1.049.
const ResponseRow kResponseTable[] = {
    {"Low Boost 0, Low Atten 0",
     Kind::Low,
     0.99,
     0.01,
     {.lowBoost = 0, .lowAtten = 0},
     {-2.2, -2.2, -2.3, -2.6, -2.7, -2.6}},
    {"Low Boost 10, Low Atten 0",
     Kind::Low,
     0.99,
     0.35,
     {.lowBoost = 10, .lowAtten = 0},
     {9.3, 8.3, -1.4, -3.1, -3.0, -2.7}},
    {"Low Boost 0, Low Atten 10",
     Kind::Low,
     0.1,
     0.01,
     {.lowBoost = 0, .lowAtten = 10},
     {-15.0, -14.3, -4.6, -2.3, -2.4, -2.5}},
    {"Low Boost 10, Low Atten 10",
     Kind::Low,
     0.1,
     0.35,
     {.lowBoost = 10, .lowAtten = 10},
     {7.9, 6.7, -6.4, -2.9, -2.7, -2.6}},
    {"High Boost 0",
     Kind::HighBoost,
     0.001,
     1.0,
     {.highBoost = 0},
     {-0.8, -0.8, -0.8, -0.8, -0.8, -0.8}},
    {"High Boost 10",
     Kind::HighBoost,
     0.999,
     1.0,
     {.highBoost = 10},
     {-0.8, -0.8, 0.5, 8.2, 10.9, 9.1}},
    {"Gain step 0",
     Kind::HighLift,
     0.009,
     1.0,
     {.gainFilterAmount = 0.01},
     {-0.8, -0.8, -0.8, -0.8, -0.8, -0.8}},
    {"Gain step 10",
     Kind::HighLift,
     0.54,
     1.0,
     {.gainFilterAmount = 0.6},
     {-0.8, -0.8, -0.5, 2.1, 2.9, 2.4}},
    {"High Atten 0", Kind::HighAtten, 0.051, 0.0, {.highAtten = 0}, {2.0, 2.0, 2.0, 2.0, 1.9, 1.5}},
    {"High Atten 10",
     Kind::HighAtten,
     1.049,
     0.0,
     {.highAtten = 10},
     {2.0, 2.0, 1.7, -2.8, -7.8, -14.5}},
};

TEST(EqualiserSections, ResponsesAtTheExtremeSettings)
{
  for (const ResponseRow& row : kResponseTable)
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(RowResponseDb(row, kFrequencies[i]), row.dB[i], 0.1)
          << row.setting << " at " << kFrequencies[i] << " Hz";
}

// A chain state whose block start has set up the eight sections from these knobs, as the block
// processing does at a host rate of 48 kHz.
std::unique_ptr<ChainState> ChainSetUp(const Knobs& knobs)
{
  // A fresh chain per call, so no earlier row's history or coefficients carry over.
  auto chain = std::make_unique<ChainState>();
  chain->mLowBoost.store(knobs.lowBoost);
  chain->mLowAtten.store(knobs.lowAtten);
  chain->mHighBoost.store(knobs.highBoost);
  chain->mHighAtten.store(knobs.highAtten);
  chain->mGainFilterAmount.store(knobs.gainFilterAmount);
  chain->mOutputGain.store(1.0);
  chain->mDrive.store(std::pow(10.0, -1.25));
  chain->mEngaged.store(1);
  chain->mOversamplingFactor.store(0);
  chain->mEngagedLatency.store(16);
  // No frames and null buffers, so the call only runs the block start, which sets the sections up
  // from the stored values.
  chain->ProcessChainBlock(nullptr, nullptr, 0, kHostRate);
  return chain;
}

// 65536 samples, about 0.68 s at kT. The tests check that the last sample is below 1e-12, so
// cutting the sum off here costs nothing measurable.
constexpr int kImpulseLength = 1 << 16;

// Impulse response, both lanes, of running sections in series (first applied first), stepped as
// the block processing steps them: at the stuffed-zero instants (odd k) the first section takes
// its zero step where its type has one; the others take their input through Step.
template <class First, class... Rest>
std::vector<Double2> ImpulseResponse(const First& first, const Rest&... rest)
{
  std::vector<Double2> h(kImpulseLength);
  // The first section is kept apart from the rest because only it may take the zero step at
  // stuffed instants.
  auto head = first.BeginRun();
  auto tail = std::make_tuple(rest.BeginRun()...);
  for (int k = 0; k < kImpulseLength; ++k)
  {
    const Double2 x = Broadcast<Double2>(k == 0 ? 1.0 : 0.0);
    Double2 v;
    // The input is zero at every k > 0, so odd steps see zero either way. StepZero is used so the
    // response comes from the path the block processing takes.
    if constexpr (requires { head.StepZero(); })
      v = k % 2 == 1 ? head.StepZero() : head.Step(x);
    else
      v = head.Step(x);
    // The fold applies the remaining runs in argument order, each fed the previous one's output.
    std::apply([&](auto&... run) { ((v = run.Step(v)), ...); }, tail);
    h[k] = v;
  }
  return h;
}

// Magnitude in dB of one lane of an impulse response at f, for a response at T samples per
// second.
double ResponseDb(const std::vector<Double2>& h, int lane, double f, double T)
{
  // A direct transform of the truncated response, evaluated at an arbitrary f. It needs no FFT
  // grid, at the cost of 65536 terms per frequency.
  std::complex<double> sum;
  for (int k = 0; k < static_cast<int>(h.size()); ++k)
    sum += GetLane(h[k], lane) * std::polar(1.0, -2.0 * std::numbers::pi * f * k / T);
  // A sum of exactly zero would give -infinity dB.
  return 20.0 * std::log10(std::abs(sum));
}

TEST(EqualiserSections, RunningSectionsGiveTheResponseTable)
{
  for (const ResponseRow& row : kResponseTable)
  {
    const auto chain = ChainSetUp(row.knobs);
    std::vector<Double2> h;
    switch (row.kind)
    {
    case Kind::Low:
      h = ImpulseResponse(chain->mLowFilters);
      break;
    case Kind::HighBoost:
      h = ImpulseResponse(chain->mHighBoostFilters);
      break;
    case Kind::HighLift:
      h = ImpulseResponse(chain->mGainFilters);
      break;
    case Kind::HighAtten:
      h = ImpulseResponse(chain->mHighAttenFilters);
      break;
    }
    // The response has died away well within the length summed.
    ASSERT_LT(std::abs(GetLane(h.back(), 0)), 1e-12) << row.setting;
    for (int lane = 0; lane < 2; ++lane)
      for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(ResponseDb(h, lane, kFrequencies[i], kT), row.dB[i], 0.1)
            << row.setting << ", lane " << lane << ", " << kFrequencies[i] << " Hz";
  }
}

TEST(EqualiserSections, FourSectionsInSeriesAtTheDefaults)
{
  // Every knob at 0, the lowest "Gain" step: about -1.9 dB at low frequencies.
  const auto chain = ChainSetUp(Knobs{});
  // Applied in this order, first to last. The expected -1.9 dB is close to the sum of the matching
  // rows' low-frequency values: -2.2 - 0.8 + 2.0 - 0.8.
  const std::vector<Double2> h = ImpulseResponse(chain->mLowFilters, chain->mHighBoostFilters,
                                                 chain->mHighAttenFilters, chain->mGainFilters);
  ASSERT_LT(std::abs(GetLane(h.back(), 0)), 1e-12);
  for (int lane = 0; lane < 2; ++lane)
    for (double f : {0.0, 20.0, 50.0, 100.0})
      EXPECT_NEAR(ResponseDb(h, lane, f, kT), -1.9, 0.1) << "lane " << lane << ", " << f << " Hz";
}

// Finds the extreme of a response over [lo, hi] on a 1 Hz grid.
template <class F>
std::pair<double, double> Extreme(F&& responseDb, double lo, double hi, bool findMax)
{
  // Strict comparisons keep the lowest frequency among equal extremes. The loop evaluates lo a
  // second time, which changes nothing.
  double bestF = lo;
  double bestDb = responseDb(lo);
  for (double f = lo; f <= hi; f += 1.0)
  {
    const double db = responseDb(f);
    if (findMax ? db > bestDb : db < bestDb)
    {
      bestDb = db;
      bestF = f;
    }
  }
  return {bestF, bestDb};
}

TEST(EqualiserSections, HighBoostPeaksNear11kHzWhateverTheAmount)
{
  struct
  {
    double b;
    double peakDb;
  } cases[] = {{0.999, 11.0}, {0.54, 2.9}};
  for (const auto& c : cases)
  {
    HighBoostFilter s;
    s.SetCoefficients(kT, c.b, 1.0);
    const auto [f, db] =
        Extreme([&](double f) { return ResponseDb(s, 10.0, f, kT); }, 1000.0, 40000.0, true);
    EXPECT_NEAR(f, 11300.0, 150.0) << "b = " << c.b;
    EXPECT_NEAR(db, c.peakDb, 0.1) << "b = " << c.b;
  }
}

TEST(EqualiserSections, LowSectionDipsAtBothKnobsFull)
{
  LowFilter s;
  s.SetCoefficients(kT, 0.1, 0.35);
  const auto [f, db] =
      Extreme([&](double f) { return ResponseDb(s, 10.0, f, kT); }, 200.0, 5000.0, false);
  EXPECT_NEAR(f, 890.0, 30.0);
  EXPECT_NEAR(db, -6.5, 0.1);
  // The boost at low frequencies is still there.
  EXPECT_GT(ResponseDb(s, 10.0, 20.0, kT), 7.0);
}

// Each rate is doubled into T below, as the chain runs the sections.
const double kHostRates[] = {8000,  11025,  16000,  22050,  32000,  44100,  48000, 88200,
                             96000, 176400, 192000, 352800, 384000, 705600, 768000};

TEST(EqualiserSections, GainsAtDcAndNyquistHoldAtEveryRate)
{
  for (double rate : kHostRates)
  {
    const double T = 2 * rate;
    for (double b : {0.001, 0.009, 0.3, 0.54, 0.999})
    {
      HighBoostFilter s;
      s.SetCoefficients(T, b, 1.0);
      // At DC z^-1 = 1, so the response is the ratio of coefficient sums. At Nyquist z^-1 = -1, so
      // the odd coefficients change sign. Both equal 10/11, which means the boost acts only
      // between the two.
      const double dc = 10.0 * (s.mB0 + s.mB1 + s.mB2) / (s.mA0 + s.mA1 + s.mA2);
      const double nyquist = 10.0 * (s.mB0 - s.mB1 + s.mB2) / (s.mA0 - s.mA1 + s.mA2);
      EXPECT_NEAR(dc, 10.0 / 11.0, 1e-9) << "rate " << rate << " b " << b;
      EXPECT_NEAR(nyquist, 10.0 / 11.0, 1e-6) << "rate " << rate << " b " << b;
    }
    for (double p : {0.051, 0.3, 0.8, 1.049})
    {
      HighAttenFilter s;
      s.SetCoefficients(T, p);
      // Equal numerator coefficients put a zero at z^-1 = -1, a null at Nyquist. The DC gain of
      // 10^0.1 is +2 dB, the flat part of the High Atten rows.
      EXPECT_EQ(s.mB0, s.mB1);
      const double dc = HighAttenFilter::kInputGain * (s.mB0 + s.mB1) / (s.mA0 + s.mA1);
      EXPECT_NEAR(dc, std::pow(10.0, 0.1), 1e-12) << "rate " << rate << " p " << p;
    }
  }
  EXPECT_EQ(HighAttenFilter::kInputGain, std::pow(10.0, 0.1));
  EXPECT_EQ(LowFilter::kInputGain, std::pow(10.0, 1.0));
}

// Largest pole radius of a0 + a1 z^-1 + a2 z^-2.
double PoleRadius(double a0, double a1, double a2)
{
  // Poles are the roots of a0 z^2 + a1 z + a2. The complex square root also covers complex pole
  // pairs. A radius below 1 means the section is stable.
  const std::complex<double> disc = std::sqrt(std::complex<double>(a1 * a1 - 4.0 * a0 * a2));
  const double r1 = std::abs((-a1 + disc) / (2.0 * a0));
  const double r2 = std::abs((-a1 - disc) / (2.0 * a0));
  return std::max(r1, r2);
}

TEST(EqualiserSections, StableForEveryKnobPositionAndRate)
{
  const double gainAmounts[] = {0.01, 0.05, 0.075, 0.1, 0.12, 0.15, 0.3, 0.4, 0.45, 0.5, 0.6};
  double largest = 0.0;
  for (double rate : kHostRates)
  {
    const double T = 2 * rate;
    for (int i = 0; i <= 20; ++i)
    {
      // Knob positions 0 to 10 in steps of 0.5. Each is mapped inline as RangeMap would map it, so
      // knob 10 gives 0.99 - 0.89 = 0.1 for low atten.
      const double knob = i * 0.5;
      for (int j = 0; j <= 20; ++j)
      {
        const double other = j * 0.5;
        LowFilter low;
        low.SetCoefficients(T, knob / 10 * -0.89 + 0.99, other / 10 * (0.35 - 0.01) + 0.01);
        // PoleRadius divides by a0, so the sign check comes first.
        ASSERT_GT(low.mA0, 0.0);
        const double r = PoleRadius(low.mA0, low.mA1, low.mA2);
        ASSERT_LT(r, 1.0) << "rate " << rate << " knobs " << knob << ", " << other;
        largest = std::max(largest, r);
      }
      HighBoostFilter boost;
      boost.SetCoefficients(T, knob / 10 * 0.998 + 0.001, 1.0);
      ASSERT_GT(boost.mA0, 0.0);
      ASSERT_LT(PoleRadius(boost.mA0, boost.mA1, boost.mA2), 1.0) << "rate " << rate;
      HighAttenFilter atten;
      atten.SetCoefficients(T, knob / 10 * 0.998 + 0.001 + 0.05);
      ASSERT_GT(atten.mA0, 0.0);
      // A first-order section's single pole is -a1/a0.
      ASSERT_LT(std::abs(atten.mA1 / atten.mA0), 1.0) << "rate " << rate;
    }
    for (double amount : gainAmounts)
    {
      HighBoostFilter gain;
      gain.SetCoefficients(T, 0.9 * amount, 1.0);
      ASSERT_GT(gain.mA0, 0.0);
      ASSERT_LT(PoleRadius(gain.mA0, gain.mA1, gain.mA2), 1.0) << "rate " << rate;
    }
  }
  // The largest low-section radius over every setting and rate is pinned close to its current
  // value, so a coefficient change that moves poles toward the unit circle shows.
  EXPECT_NEAR(largest, 0.9993, 0.0002);
}

TEST(EqualiserSections, SampleStepHistory)
{
  // Zero in, zero out, history untouched.
  {
    LowFilter s;
    s.SetCoefficients(kT, 0.5, 0.2);
    EXPECT_EQ(s.Process(0.0), 0.0);
    EXPECT_EQ(s.mX1, 0.0);
    EXPECT_EQ(s.mY1, 0.0);
    HighAttenFilter a;
    a.SetCoefficients(kT, 0.5);
    EXPECT_EQ(a.Process(0.0), 0.0);
    EXPECT_EQ(a.mX1, 0.0);
    EXPECT_EQ(a.mY1, 0.0);
  }
  // The input history holds the scaled input, the output history the returned values.
  {
    HighBoostFilter s;
    s.SetCoefficients(kT, 0.7, 1.0);
    const double y0 = s.Process(0.25);
    // The input history holds the input after the section's scaling: 10 × 0.25 = 2.5. The next
    // call shifts it to mX2 and stores 10 × -0.5 = -5.
    EXPECT_EQ(s.mX1, 10.0 * 0.25);
    EXPECT_EQ(s.mY1, y0);
    const double y1 = s.Process(-0.5);
    EXPECT_EQ(s.mX1, -5.0);
    EXPECT_EQ(s.mX2, 2.5);
    EXPECT_EQ(s.mY1, y1);
    EXPECT_EQ(s.mY2, y0);
    HighAttenFilter a;
    a.SetCoefficients(kT, 0.5);
    const double ya = a.Process(0.3);
    // The high-atten section scales by 10^0.1 before storing.
    EXPECT_EQ(a.mX1, 0.3 * std::pow(10.0, 0.1));
    EXPECT_EQ(a.mY1, ya);
  }
  // A coefficient call keeps the history, and the output continues from it.
  {
    LowFilter s;
    LowFilter t;
    s.SetCoefficients(kT, 0.9, 0.1);
    t.SetCoefficients(kT, 0.9, 0.1);
    for (double x : {0.1, -0.2, 0.3})
    {
      s.Process(x);
      t.Process(x);
    }
    // A copy taken before the coefficient change, to check that SetCoefficients leaves all four
    // history values alone.
    const LowFilter before = s;
    s.SetCoefficients(kT, 0.2, 0.3);
    EXPECT_EQ(s.mX1, before.mX1);
    EXPECT_EQ(s.mX2, before.mX2);
    EXPECT_EQ(s.mY1, before.mY1);
    EXPECT_EQ(s.mY2, before.mY2);
    // A section continuing from that history with the new coefficients, and a fresh one given
    // the same history, agree.
    LowFilter fresh;
    fresh.SetCoefficients(kT, 0.2, 0.3);
    fresh.mX1 = before.mX1;
    fresh.mX2 = before.mX2;
    fresh.mY1 = before.mY1;
    fresh.mY2 = before.mY2;
    EXPECT_EQ(s.Process(0.4), fresh.Process(0.4));
    // t still has the old coefficients. Its output differs, so the new coefficients did take
    // effect on s.
    EXPECT_NE(s.mY1, t.Process(0.4));
  }
}

TEST(EqualiserSections, NonFiniteHistoryIsClearedPerLane)
{
  StereoLowFilter s;
  s.SetCoefficients(kT, 0.5, 0.2);
  // NaN enters the left lane only. After clearing, the left history is zero, and the right lane
  // keeps its scaled input, 10 × 0.5 = 5.
  s.Process(MakeDouble2(NAN, 0.5));
  s.ClearIfNotFinite();
  EXPECT_EQ(s.mX1[0], 0.0);
  EXPECT_EQ(s.mY1[0], 0.0);
  EXPECT_EQ(s.mX1[1], 5.0);
  StereoHighAttenFilter a;
  a.SetCoefficients(kT, 0.5);
  a.Process(MakeDouble2(0.5, INFINITY));
  a.ClearIfNotFinite();
  // A finite lane keeps its history even when the other lane is cleared.
  EXPECT_NE(a.mY1[0], 0.0);
  EXPECT_EQ(a.mX1[1], 0.0);
  EXPECT_EQ(a.mY1[1], 0.0);
}
} // namespace
