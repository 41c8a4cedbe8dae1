/*
 * Scalar reference halfband filters. LiteralHalfbandFilter is a 129-tap symmetric FIR used for
 * both up- and down-sampling. LiteralHalfbandDecimator is a 65-tap FIR that takes two input
 * samples per output. Both shift a history array on every input and sum it folded, pairing the two
 * entries that share a tap.
 */
#pragma once

// The halfband filters written out: shifting histories, every tap of the folded sum including the
// zero ones, scalar.

struct LiteralHalfbandFilter
{
  double mDenormalOffset = 0.0;
  double mHistory[129] = {};
  double mTaps[129] = {};

  LiteralHalfbandFilter()
  {
    static const double c[33] = {0.0,       0.317956, -0.105047, 0.061915, -0.043056, 0.032309,
                                 -0.025272, 0.020254, -0.01647,  0.013505, -0.011119, 0.009163,
                                 -0.007542, 0.006187, -0.005051, 0.004099, -0.003301, 0.002635,
                                 -0.002082, 0.001627, -0.001255, 0.000954, -0.000713, 0.000524,
                                 -0.000377, 0.000264, -0.00018,  0.000118, -7.5e-05,  4.5e-05,
                                 -2.5e-05,  1.2e-05,  -5e-06};
    // The centre tap is 0.5. The table fills only odd distances from the centre, even distances
    // stay zero, and c[0] is never read.
    mTaps[64] = 0.5;
    for (int i = 1; i <= 32; ++i)
    {
      mTaps[64 - (2 * i - 1)] = c[i];
      mTaps[64 + (2 * i - 1)] = c[i];
    }
  }

  double Process(double x)
  {
    // The offset flips on each call; it is added to the input and removed from the output. With
    // the default 0.0 it has no effect, which is why LiteralChain sets 1e-15.
    mDenormalOffset = -mDenormalOffset;
    const double o = mDenormalOffset;
    for (int k = 128; k >= 1; --k)
      mHistory[k] = mHistory[k - 1];
    mHistory[0] = x + o;
    double s = 0.0;
    // Entries k and 128-k share a tap, so 64 pairs plus the centre cover all 129 entries.
    for (int k = 0; k <= 63; ++k)
      s = s + (mHistory[k] + mHistory[128 - k]) * mTaps[k];
    s = s + mHistory[64] * 0.5;
    return s - o;
  }

  // Clears the history only; the taps and the offset stay.
  void Reset()
  {
    for (double& v : mHistory)
      v = 0.0;
  }
};

struct LiteralHalfbandDecimator
{
  double mHistory[65] = {};
  double mTaps[65] = {};

  LiteralHalfbandDecimator()
  {
    static const double d[17] = {0.0,       0.316897, -0.101933, 0.056928, -0.036479, 0.0245,
                                 -0.016631, 0.011189, -0.007364, 0.00469,  -0.002862, 0.001653,
                                 -0.000891, 0.000438, -0.000189, 6.7e-05,  -1.6e-05};
    // Same layout as the filter: 0.5 at the centre and table values at odd distances only.
    mTaps[32] = 0.5;
    for (int i = 1; i <= 16; ++i)
    {
      mTaps[32 - (2 * i - 1)] = d[i];
      mTaps[32 + (2 * i - 1)] = d[i];
    }
  }

  // e enters the history and is filtered. z is shifted in only afterwards, so it counts from the
  // next call on. The sum is doubled before it is returned.
  double Process(double e, double z)
  {
    for (int k = 64; k >= 1; --k)
      mHistory[k] = mHistory[k - 1];
    mHistory[0] = e;
    double s = 0.0;
    for (int k = 0; k <= 31; ++k)
      s = s + (mHistory[k] + mHistory[64 - k]) * mTaps[k];
    s = s + mHistory[32] * 0.5;
    for (int k = 64; k >= 1; --k)
      mHistory[k] = mHistory[k - 1];
    mHistory[0] = z;
    return 2 * s;
  }

  void Reset()
  {
    for (double& v : mHistory)
      v = 0.0;
  }
};
