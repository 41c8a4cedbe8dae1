#pragma once
// Reproducible noise for the tests: uniform in [-level, level) from a seeded generator, so a
// failing case runs again with the same samples.
#include "dsp/Lanes.h"

#include <random>
#include <span>

class NoiseSource
{
public:
  explicit NoiseSource(unsigned seed, double level = 1.0) : mRng(seed), mDist(-level, level) {}

  double operator()() { return mDist(mRng); }

  // Every sample in turn.
  void Fill(std::span<double> samples)
  {
    for (double& x : samples)
      x = (*this)();
  }

  // A stereo signal, drawn a frame at a time (left, then right); the shorter length counts.
  void Fill(std::span<double> left, std::span<double> right)
  {
    for (std::size_t i = 0; i < left.size() && i < right.size(); ++i)
    {
      left[i] = (*this)();
      right[i] = (*this)();
    }
  }

  // Stereo pairs, left lane drawn first.
  void Fill(std::span<Double2> pairs)
  {
    for (Double2& p : pairs)
    {
      const double left = (*this)();
      p = MakeDouble2(left, (*this)());
    }
  }

private:
  std::mt19937 mRng;
  std::uniform_real_distribution<double> mDist;
};
