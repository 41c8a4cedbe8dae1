/*
 * Recomputes the plug-in's block processing one scalar step at a time, as a reference for tests.
 * ApplyParameter turns a constrained parameter value into derived members, and Process reads them.
 * At block start Process maps the four tone values to filter coefficients. Then each frame is
 * shifted by an alternating tiny offset, saturated (optionally through halfband up- and
 * down-filters), run through the equaliser twice (the sample, then a zero) and decimated to one
 * output. At block end Process reports the latency if it changed. Filter state persists across
 * calls, and only ClearHalfbandStates resets the six halfband objects.
 */
#include "tests/reference/LiteralChain.h"

namespace
{
const double kGainFilterAmounts[11] = {0.01, 0.05, 0.075, 0.1, 0.12, 0.15,
                                       0.3,  0.4,  0.45,  0.5, 0.6};
}

LiteralChain::LiteralChain()
{
  // The resampling filters get their own alternating 1e-15 offset. Their Reset clears only the
  // history, so the offset survives it.
  for (int c = 0; c < 2; ++c)
  {
    mUpFilters[c].mDenormalOffset = 1e-15;
    mUpFilters[c].Reset();
  }
  for (int c = 0; c < 2; ++c)
  {
    mDownFilters[c].mDenormalOffset = 1e-15;
    mDownFilters[c].Reset();
  }
  mDecimators[0].Reset();
  mDecimators[1].Reset();
}

void LiteralChain::ApplyParameter(int index, double v)
{
  switch (index)
  {
  case 0:
  {
    const int n = static_cast<int>(v);
    // A gain outside 0..10 leaves both members untouched. Drive is 10^((n-5)/4): n=5 gives 1, n=9
    // gives 10 and n=1 gives 0.1.
    if (n >= 0 && n <= 10)
    {
      mDrive = std::pow(10.0, (n - 5) / 4.0);
      mGainFilterAmount = kGainFilterAmounts[n];
    }
    break;
  }
  case 1:
    mHighBoost = v;
    break;
  case 2:
    mHighAtten = v;
    break;
  case 3:
    mLowBoost = v;
    break;
  case 4:
    mLowAtten = v;
    break;
  case 5:
    // Converts dB to a linear factor: -6 gives about 0.501 and 0 gives 1.
    mOutputGain = std::pow(10.0, v / 20.0);
    break;
  case 6:
  {
    const int n = static_cast<int>(v);
    // Only 0 and 1 change anything. The latency set here takes effect at the next block end, and
    // only while engaged.
    if (n == 0)
    {
      mOversamplingFactor = 0;
      mEngagedLatency = 16;
    }
    else if (n == 1)
    {
      mOversamplingFactor = 2;
      mEngagedLatency = 80;
    }
    break;
  }
  case 7:
  {
    const int n = static_cast<int>(v);
    if (n == 0 || n == 1) mEngaged = n;
    break;
  }
  default:
    break;
  }
}

void LiteralChain::ClearHalfbandStates()
{
  mUpFilters[0].Reset();
  mUpFilters[1].Reset();
  mDownFilters[0].Reset();
  mDownFilters[1].Reset();
  mDecimators[0].Reset();
  mDecimators[1].Reset();
}

void LiteralChain::SaturatorStage(double xL, double xR, int32_t n, double& sL, double& sR)
{
  // A factor of 0 or less saturates at the base rate, with no resampling filters involved.
  if (n <= 0)
  {
    sL = LiteralSaturate(xL, mDrive);
    sR = LiteralSaturate(xR, mDrive);
    return;
  }
  // Each input sample becomes n sub-samples, the input followed by zeros. Every saturated
  // sub-sample still passes the down-filters, so their state advances, but only the first result
  // is kept.
  for (int j = 0; j < n; ++j)
  {
    const double vL = j == 0 ? xL : 0.0;
    const double vR = j == 0 ? xR : 0.0;
    const double uL = mUpFilters[0].Process(vL);
    const double uR = mUpFilters[1].Process(vR);
    // The factor 2 restores the level that zero stuffing halves.
    const double wL = LiteralSaturate(2 * uL, mDrive);
    const double wR = LiteralSaturate(2 * uR, mDrive);
    const double dL = mDownFilters[0].Process(wL);
    const double dR = mDownFilters[1].Process(wR);
    if (j == 0)
    {
      sL = dL;
      sR = dR;
    }
  }
}

void LiteralChain::Process(const double* const* inputs, double* const* outputs, int frameCount)
{
  // Block start.
  mHighBoostMap.mValue = mHighBoost;
  // Each map scales 0..10 linearly. For example, high boost 5 gives 0.001 + 0.5 * 0.998 = 0.5.
  mHighBoostMap.mInMin = 0;
  mHighBoostMap.mInMax = 10;
  mHighBoostMap.mOutMin = 0.001;
  mHighBoostMap.mOutMax = 0.999;
  mHighBoostMap.Compute();
  mHighAttenMap.mValue = mHighAtten;
  mHighAttenMap.mInMin = 0;
  mHighAttenMap.mInMax = 10;
  mHighAttenMap.mOutMin = 0.001;
  mHighAttenMap.mOutMax = 0.999;
  mHighAttenMap.Compute();
  mLowBoostMap.mValue = mLowBoost;
  mLowBoostMap.mInMin = 0;
  mLowBoostMap.mInMax = 10;
  mLowBoostMap.mOutMin = 0.01;
  mLowBoostMap.mOutMax = 0.35;
  mLowBoostMap.Compute();
  mLowAttenMap.mValue = mLowAtten;
  mLowAttenMap.mInMin = 0;
  mLowAttenMap.mInMax = 10;
  // The low-attenuation map runs backwards: 0 gives 0.99, 10 gives 0.1 and 5 gives 0.545.
  mLowAttenMap.mOutMin = 0.99;
  mLowAttenMap.mOutMax = 0.1;
  mLowAttenMap.Compute();

  // Coefficients are set only here, once per block, so a parameter change acts from the next block
  // on.
  const double T = 2 * mSampleRate;

  mLowFilters[0].SetCoefficients(T, mLowAttenMap.mResult, mLowBoostMap.mResult);
  mLowFilters[1].SetCoefficients(T, mLowAttenMap.mResult, mLowBoostMap.mResult);
  mHighBoostFilters[0].SetCoefficients(T, mHighBoostMap.mResult, 1.0);
  mHighBoostFilters[1].SetCoefficients(T, mHighBoostMap.mResult, 1.0);
  // The gain section reuses the high-boost design, driven by 0.9 times the gain-table amount.
  mGainFilters[0].SetCoefficients(T, 0.9 * mGainFilterAmount, 1.0);
  mGainFilters[1].SetCoefficients(T, 0.9 * mGainFilterAmount, 1.0);
  mHighAttenFilters[0].SetCoefficients(T, mHighAttenMap.mResult + 0.05);
  mHighAttenFilters[1].SetCoefficients(T, mHighAttenMap.mResult + 0.05);

  for (int i = 0; i < frameCount; ++i)
  {
    // 1. Offset.
    mDenormalOffset = -mDenormalOffset;
    // The offset flips sign every frame and is subtracted again at the output.
    const double o = mDenormalOffset;
    const double xL = o + inputs[0][i];
    const double xR = o + inputs[1][i];

    // 2. Saturator stage.
    double sL = 0.0;
    double sR = 0.0;
    SaturatorStage(xL, xR, mOversamplingFactor, sL, sR);

    // 3. Equaliser at twice the rate by zero stuffing.
    const double eL = mGainFilters[0].Process(
        mHighAttenFilters[0].Process(mHighBoostFilters[0].Process(mLowFilters[0].Process(sL))));
    const double eR = mGainFilters[1].Process(
        mHighAttenFilters[1].Process(mHighBoostFilters[1].Process(mLowFilters[1].Process(sR))));
    // This second pass feeds zero, advancing every section twice per frame. The decimator takes
    // both results and returns one.
    const double zL = mGainFilters[0].Process(
        mHighAttenFilters[0].Process(mHighBoostFilters[0].Process(mLowFilters[0].Process(0.0))));
    const double zR = mGainFilters[1].Process(
        mHighAttenFilters[1].Process(mHighBoostFilters[1].Process(mLowFilters[1].Process(0.0))));

    // 4. Decimation.
    const double yL = mDecimators[0].Process(eL, zL);
    const double yR = mDecimators[1].Process(eR, zR);
    mLastDecimated[0] = yL;
    mLastDecimated[1] = yR;

    // 5. Output.
    const double gain = mOutputGain;
    // When bypassed, the raw input goes out, but every filter has already run, so its state keeps
    // following the input.
    if (mEngaged != 0)
    {
      outputs[0][i] = gain * yL - o;
      outputs[1][i] = gain * yR - o;
    }
    else
    {
      outputs[0][i] = inputs[0][i];
      outputs[1][i] = inputs[1][i];
    }
  }

  // Block end.
  const int32_t wanted = mEngagedLatency * mEngaged;
  if (wanted != mLatency)
  {
    mLatency = wanted;
    mLatencyReports.push_back(wanted);
    if (mOnLatency) mOnLatency(wanted);
  }
}
