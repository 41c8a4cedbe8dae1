#include "VelmoFixture.h"

#include <cmath>
#include <limits>
#include <vector>

namespace
{
constexpr double kAmounts[11] = {0.01, 0.05, 0.075, 0.1, 0.12, 0.15, 0.3, 0.4, 0.45, 0.5, 0.6};

void Apply(Velmo& plugin, int idx, double value)
{
  plugin.GetParam(idx)->Set(value);
  plugin.ApplyParamChange(idx);
}

// Every member the conversion writes, in one comparable record.
std::vector<double> DerivedMembers(const Velmo& p)
{
  return {p.mDrive.load(),           p.mGainFilterAmount.load(),
          p.mHighBoost.load(),       p.mHighAtten.load(),
          p.mLowBoost.load(),        p.mLowAtten.load(),
          p.mOutputGain.load(),      double(p.mOversamplingFactor),
          double(p.mEngagedLatency), double(p.mEngaged.load())};
}
} // namespace

TEST(ApplyParamChange, EveryGainStepGivesItsDriveAndAmount)
{
  const double drives[11] = {0.05623, 0.1,   0.1778, 0.3162, 0.5623, 1.0,
                             1.778,   3.162, 5.623,  10.0,   17.78};
  Velmo plugin(iplug::CreationArgs{});
  for (int n = 10; n >= 0; --n)
  {
    Apply(plugin, kGain, n);
    EXPECT_EQ(plugin.mDrive.load(), std::pow(10.0, (n - 5) * 0.25)) << n;
    EXPECT_NEAR(plugin.mDrive.load(), drives[n], drives[n] * 2e-4) << n;
    EXPECT_EQ(plugin.mGainFilterAmount.load(), kAmounts[n]) << n;
  }
  Apply(plugin, kGain, 5);
  EXPECT_EQ(plugin.mDrive.load(), 1.0);
  EXPECT_EQ(plugin.mGainFilterAmount.load(), 0.15);
}

TEST(ApplyParamChange, GainTruncatesAndIgnoresValuesOutsideItsTable)
{
  const struct
  {
    double stored;
    int step; // -1: nothing written
  } cases[] = {{2.9, 2},   {-0.5, 0}, {10.99, 10}, {11.0, -1},
               {-1.0, -1}, {3e9, -1}, {-3e9, -1},  {std::numeric_limits<double>::infinity(), -1}};
  for (const auto& c : cases)
  {
    Velmo plugin(iplug::CreationArgs{});
    Apply(plugin, kGain, 7); // a known previous value
    StoreUnconstrained(plugin, kGain, c.stored);
    plugin.ApplyParamChange(kGain);
    const int expected = c.step < 0 ? 7 : c.step;
    EXPECT_EQ(plugin.mDrive.load(), std::pow(10.0, (expected - 5) / 4.0)) << c.stored;
    EXPECT_EQ(plugin.mGainFilterAmount.load(), kAmounts[expected]) << c.stored;
  }
}

TEST(ApplyParamChange, AttenBecomesALinearGain)
{
  Velmo plugin(iplug::CreationArgs{});
  const struct
  {
    double db, gain, tolerance;
  } cases[] = {{0.0, 1.0, 0.0}, {-12.0, 0.2512, 1e-4}, {12.0, 3.981, 1e-3}, {-6.0, 0.5012, 1e-4}};
  for (const auto& c : cases)
  {
    Apply(plugin, kAtten, c.db);
    EXPECT_EQ(plugin.mOutputGain.load(), std::pow(10.0, c.db / 20.0));
    EXPECT_NEAR(plugin.mOutputGain.load(), c.gain, c.tolerance);
  }
}

TEST(ApplyParamChange, KnobsArriveUnmapped)
{
  Velmo plugin(iplug::CreationArgs{});
  const struct
  {
    int index;
    std::atomic<double> Velmo::*member;
  } knobs[] = {{kHighBoost, &Velmo::mHighBoost},
               {kHighAtten, &Velmo::mHighAtten},
               {kLowBoost, &Velmo::mLowBoost},
               {kLowAtten, &Velmo::mLowAtten}};
  for (const auto& k : knobs)
  {
    Apply(plugin, k.index, 7.3);
    EXPECT_EQ((plugin.*k.member).load(), 7.3);
    StoreUnconstrained(plugin, k.index, 12.5); // no range test of its own
    plugin.ApplyParamChange(k.index);
    EXPECT_EQ((plugin.*k.member).load(), 12.5);
  }
}

TEST(ApplyParamChange, OversamplingAndBypassWriteOnlyTheirTables)
{
  Velmo plugin(iplug::CreationArgs{});
  Apply(plugin, kOversampling, 1);
  EXPECT_EQ(plugin.mOversamplingFactor.load(), 2);
  EXPECT_EQ(plugin.mEngagedLatency.load(), 80);
  Apply(plugin, kOversampling, 0);
  EXPECT_EQ(plugin.mOversamplingFactor.load(), 0);
  EXPECT_EQ(plugin.mEngagedLatency.load(), 16);
  Apply(plugin, kOversampling, 1);

  for (double outside : {2.0, -1.0})
  {
    StoreUnconstrained(plugin, kOversampling, outside);
    plugin.ApplyParamChange(kOversampling);
    EXPECT_EQ(plugin.mOversamplingFactor.load(), 2) << outside;
    EXPECT_EQ(plugin.mEngagedLatency.load(), 80) << outside;
  }

  Apply(plugin, kBypass, 0);
  EXPECT_EQ(plugin.mEngaged.load(), 0);
  EXPECT_EQ(plugin.mEngagedLatency.load(), 80); // the switch leaves the latency member alone
  Apply(plugin, kBypass, 1);
  EXPECT_EQ(plugin.mEngaged.load(), 1);
  for (double outside : {2.0, -1.5})
  {
    StoreUnconstrained(plugin, kBypass, outside);
    plugin.ApplyParamChange(kBypass);
    EXPECT_EQ(plugin.mEngaged.load(), 1) << outside;
  }
}

TEST(ApplyParamChange, IndicesOutsideTheSetChangeNothing)
{
  Velmo plugin(iplug::CreationArgs{});
  Apply(plugin, kAtten, 6.0);
  const double gain = plugin.mOutputGain.load();
  for (int idx : {8, -1, 1000, std::numeric_limits<int>::min()})
  {
    plugin.ApplyParamChange(idx);
    EXPECT_EQ(plugin.mOutputGain.load(), gain);
    EXPECT_EQ(plugin.mDrive.load(), std::pow(10.0, -1.25));
    EXPECT_EQ(plugin.mEngaged.load(), 1);
  }
}

TEST(ApplyParamChange, EveryRoadArrivesWithItsSource)
{
  RecordingVelmo plugin;
  // Host: normalised value, constrained on the way in.
  ASSERT_TRUE(plugin.UpdateParameterFromHost("1", 0.26));
  EXPECT_EQ(plugin.GetParam(kGain)->Value(), 3.0);
  EXPECT_EQ(plugin.mGainFilterAmount.load(), 0.1);
  ASSERT_TRUE(plugin.UpdateParameterFromHost("6", 0.0));
  EXPECT_EQ(plugin.mOutputGain.load(), std::pow(10.0, -12.0 / 20.0));
  EXPECT_FALSE(plugin.UpdateParameterFromHost("Master Bypass", 1.0));
  // Editor.
  plugin.SendParameterValueFromUI(kOversampling, 1.0);
  EXPECT_EQ(plugin.mOversamplingFactor.load(), 2);

  const std::vector<std::pair<int, iplug::EParamSource>> expected = {
      {kGain, iplug::kHost}, {kAtten, iplug::kHost}, {kOversampling, iplug::kUI}};
  EXPECT_EQ(plugin.mNotified, expected);
}

// A value that is not a number selects no "Gain" step and no switch position, so those leave
// every member as it was; a knob or "Atten" passes it on unconverted into its own member only.
TEST(ApplyParamChange, AValueThatIsNotANumberChangesNoOtherMember)
{
  const struct
  {
    int index;
    int member; // position in DerivedMembers that takes the value, -1 for none
  } cases[] = {{kGain, -1},    {kHighBoost, 2}, {kHighAtten, 3},     {kLowBoost, 4},
               {kLowAtten, 5}, {kAtten, 6},     {kOversampling, -1}, {kBypass, -1}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.index);
    Velmo plugin(iplug::CreationArgs{});
    // Values away from the start values, so that a write of anything shows.
    const double settings[8] = {7, 1.5, 2.5, 3.5, 4.5, 6.0, 1, 0};
    for (int idx = 0; idx < 8; ++idx)
      Apply(plugin, idx, settings[idx]);
    std::vector<double> expected = DerivedMembers(plugin);
    ASSERT_EQ(expected[0], std::pow(10.0, 0.5));
    ASSERT_EQ(expected[8], 80.0);
    ASSERT_EQ(expected[9], 0.0);

    // The framework's constraint lets no NaN through; a definition whose default and minimum are
    // NaN does.
    iplug::IParam* p = plugin.GetParam(c.index);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    p->InitDouble(p->GetName(), nan, nan, 1e300, 0.1);
    ASSERT_TRUE(std::isnan(p->Value()));
    plugin.ApplyParamChange(c.index);

    const std::vector<double> after = DerivedMembers(plugin);
    for (std::size_t m = 0; m < after.size(); ++m)
    {
      if (static_cast<int>(m) == c.member)
        EXPECT_TRUE(std::isnan(after[m])) << "member " << m << " is " << after[m];
      else
        EXPECT_EQ(after[m], expected[m]) << "member " << m;
    }
  }
}

// A stepped value is truncated to an int32 only when it fits one: converting NaN, an infinity or
// a value beyond the range is undefined (the sanitizer build aborts on it). None of them selects
// a step or a switch position, and neither does a value that fits int32 but lies outside the
// table. The values one past each end of the int32 range are the guard's own boundaries.
TEST(ApplyParamChange, SteppedValuesBeyondTheIntegerRangeChangeNothing)
{
  const double inf = std::numeric_limits<double>::infinity();
  const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                           -std::numeric_limits<double>::quiet_NaN(),
                           inf,
                           -inf,
                           1e300,
                           -1e300,
                           2147483648.0,  // 2^31: one past INT32_MAX
                           -2147483649.0, // one past INT32_MIN
                           2147483647.0,  // INT32_MAX and INT32_MIN themselves, and the values
                           2147483647.9,  // that truncate to them, fit
                           -2147483648.0,
                           -2147483648.9};
  for (int index : {kGain, kOversampling, kBypass})
    for (double v : values)
    {
      SCOPED_TRACE(testing::Message() << "index " << index << ", value " << v);
      Velmo plugin(iplug::CreationArgs{});
      // Away from the start values, so that a write of anything shows.
      const double settings[8] = {7, 1.5, 2.5, 3.5, 4.5, 6.0, 1, 0};
      for (int idx = 0; idx < 8; ++idx)
        Apply(plugin, idx, settings[idx]);
      const std::vector<double> expected = DerivedMembers(plugin);

      // The framework's constraint clamps every value into the range; a range of v alone keeps
      // v as it is, NaN included.
      iplug::IParam* p = plugin.GetParam(index);
      p->InitDouble(p->GetName(), v, v, v, 0.1);
      const double stored = p->Value();
      ASSERT_TRUE(stored == v || (std::isnan(v) && std::isnan(stored))) << stored;

      plugin.ApplyParamChange(index);
      EXPECT_EQ(DerivedMembers(plugin), expected);
    }
}
