#pragma once

#include "dsp/HighAttenFilter.h"
#include "dsp/HighBoostFilter.h"
#include "dsp/Lanes.h"
#include "dsp/LowFilter.h"

// The equaliser of the chain: four sections in series, run at twice the host rate. A sample goes
// through the low section, the high boost, the high attenuation and the drive-dependent high
// lift, in that order.
template <class V> struct BasicEqualiser
{
  // Both lifts are bells of this width.
  static constexpr double kSectionWidth = 1.0;
  // The drive-dependent lift's amount is this much of the gain step's filter amount.
  static constexpr double kGainFilterScale = 0.9;
  // The high attenuation's pole moves this far beyond the mapped knob.
  static constexpr double kHighAttenPoleShift = 0.05;

  // The knobs as mapped, and the gain step's filter amount.
  struct Settings
  {
    double lowAtten;
    double lowBoost;
    double highBoost;
    double highAtten;
    double gainFilterAmount;
  };

  BasicLowFilter<V> mLowFilters;
  BasicHighBoostFilter<V> mHighBoostFilters;
  BasicHighBoostFilter<V> mGainFilters; // drive-dependent high lift
  BasicHighAttenFilter<V> mHighAttenFilters;

  // The sections in member order: low, high boost, gain lift, high attenuation. T is the rate
  // the sections run at.
  void SetCoefficients(double T, const Settings& s)
  {
    mLowFilters.SetCoefficients(T, s.lowAtten, s.lowBoost);
    mHighBoostFilters.SetCoefficients(T, s.highBoost, kSectionWidth);
    mGainFilters.SetCoefficients(T, kGainFilterScale * s.gainFilterAmount, kSectionWidth);
    mHighAttenFilters.SetCoefficients(T, s.highAtten + kHighAttenPoleShift);
  }

  // A stretch of steps on copies of the sections' state; see BasicSecondOrderSection::Run.
  struct Run
  {
    typename BasicLowFilter<V>::Run low;
    typename BasicHighBoostFilter<V>::Run highBoost;
    typename BasicHighAttenFilter<V>::Run highAtten;
    typename BasicHighBoostFilter<V>::Run gain;

    V Step(V x) { return gain.Step(highAtten.Step(highBoost.Step(low.Step(x)))); }

    // Step(0.0), the low section skipping the products of the zero.
    V StepZero() { return gain.Step(highAtten.Step(highBoost.Step(low.StepZero()))); }

    // Zero in every lane whose state is finite in all four sections, NaN in the others.
    V NonFinite() const
    {
      return low.NonFinite() + highBoost.NonFinite() + highAtten.NonFinite() + gain.NonFinite();
    }
  };

  Run BeginRun() const
  {
    return {mLowFilters.BeginRun(), mHighBoostFilters.BeginRun(), mHighAttenFilters.BeginRun(),
            mGainFilters.BeginRun()};
  }

  void EndRun(const Run& run)
  {
    mLowFilters.EndRun(run.low);
    mHighBoostFilters.EndRun(run.highBoost);
    mHighAttenFilters.EndRun(run.highAtten);
    mGainFilters.EndRun(run.gain);
  }

  // Clears the lanes of each section whose state holds a NaN or an infinity.
  void ClearIfNotFinite()
  {
    mLowFilters.ClearIfNotFinite();
    mHighBoostFilters.ClearIfNotFinite();
    mHighAttenFilters.ClearIfNotFinite();
    mGainFilters.ClearIfNotFinite();
  }
};

using StereoEqualiser = BasicEqualiser<Double2>;
