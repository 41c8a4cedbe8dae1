#pragma once

#include <string>

namespace velmo::host
{
// One parameter as the host lists it. The host knows a parameter by normalised values (0 to 1);
// its range in the parameter's own units is what the parameter displays at 0 and at 1, and
// values in between map linearly.
struct HostParameter
{
  std::string id;
  std::string name;
  // 0 for a continuous parameter, else the number of distinct values.
  int steps = 0;
  bool automatable = false;
  double defaultNormalized = 0.0;
  double minimum = 0.0;
  double maximum = 1.0;

  bool IsStepped() const { return steps > 0; }
  // Clamped to 0 .. 1.
  double ToNormalized(double value) const;
  // For a stepped parameter, the nearest of its values.
  double FromNormalized(double normalizedValue) const;
  double DefaultValue() const { return FromNormalized(defaultNormalized); }
};

// The leading number of a display text ("-12.0 dB" gives -12), or false when it has none.
bool ParseDisplayedNumber(const std::string& text, double* value);
} // namespace velmo::host
