#pragma once

// Linear map of a knob value onto a section-design value. No clamping: values outside the input
// range extrapolate. The order of evaluation is fixed so that results are reproducible to the bit
// (0.09999999999999998, not 0.1, at the reversed map's far end).
struct RangeMap
{
  double mValue;
  double mInMin;
  double mInMax;
  double mOutMin;
  double mOutMax;
  double mResult;

  void Compute()
  {
    const double inSpan = mInMax - mInMin;
    const double outSpan = mOutMax - mOutMin;
    const double position = (mValue - mInMin) / inSpan;
    mResult = position * outSpan + mOutMin;
  }
};
