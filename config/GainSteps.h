#pragma once

#include <cmath>
#include <iterator>

// One step of the "Gain" parameter: the text the editor shows for it and the amount of the
// drive-dependent high lift. The texts label the steps, 5 dB apart; the amounts follow no
// formula.
struct GainStep
{
  const char* text;
  double filterAmount;
};

// The "Gain" parameter's value is the index into this table.
inline constexpr GainStep kGainSteps[] = {
    {"20dB", 0.01}, {"25dB", 0.05}, {"30dB", 0.075}, {"35dB", 0.1}, {"40dB", 0.12}, {"45dB", 0.15},
    {"50dB", 0.3},  {"55dB", 0.4},  {"60dB", 0.45},  {"65dB", 0.5}, {"70dB", 0.6},
};
inline constexpr int kGainStepCount = static_cast<int>(std::size(kGainSteps));
inline constexpr int kLastGainStep = kGainStepCount - 1;

// The saturator's drive at a step: 5 dB per step (a quarter decade), unity at the middle step,
// so 10^((step - 5) / 4). The exponent is an exact multiple of 0.25.
inline double GainStepDrive(int step)
{
  constexpr int kUnityStep = kLastGainStep / 2;
  constexpr double kStepsPerDecade = 4.0;
  return std::pow(10.0, (step - kUnityStep) / kStepsPerDecade);
}
