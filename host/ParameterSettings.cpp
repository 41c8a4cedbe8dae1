/*
 * Turns --set NAME=VALUE text into parameter values. ParseSetting splits the text and parses the
 * number. ResolveSettings then looks each name up on the instance and refuses values outside the
 * parameter's range or off its steps. Its bad-input errors list what the parameter would accept.
 */
#include "host/ParameterSettings.h"

#include "host/HostError.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <string>

namespace velmo::host
{
namespace
{
// The shortest text that reads back as the same number ("2.7", "10", "-12").
std::string NumberText(double value)
{
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return error == std::errc() ? std::string(text, end) : std::to_string(value);
}

// A value the parameter cannot take is refused, not clamped or rounded to one it can: a user
// who asked for 45 would otherwise get the top step without knowing.
void CheckInRange(const HostParameter& parameter, double value)
{
  // Ordering the ends lets a parameter whose maximum is below its minimum be checked the same way.
  const double low = std::min(parameter.minimum, parameter.maximum);
  const double high = std::max(parameter.minimum, parameter.maximum);
  // Room for the rounding of a value typed in decimal, nothing more.
  const double slack = 1e-9 * std::max(1.0, high - low);
  const std::string quoted = "\"" + parameter.name + "\"";
  // Worked case: minimum 0, maximum 10 and 5 steps give a step of 2.5. The value 5 has index 2 and
  // passes. The value 6 has index 2.4, so it is 0.4 times 2.5 = 1.0 off, far beyond the slack, and
  // is refused with "0, 2.5, ..., 10". A parameter with one step skips this and gets only the
  // range check.
  if (parameter.steps > 1)
  {
    const double step = (parameter.maximum - parameter.minimum) / (parameter.steps - 1);
    const double index = (value - parameter.minimum) / step;
    const double nearest = std::round(index);
    if (nearest >= 0 && nearest <= parameter.steps - 1 &&
        std::fabs(index - nearest) * std::fabs(step) <= slack)
      return;
    std::string steps = NumberText(parameter.minimum);
    if (parameter.steps > 2) steps += ", " + NumberText(parameter.minimum + step);
    if (parameter.steps > 3) steps += ", ...";
    steps += ", " + NumberText(parameter.maximum);
    ThrowBadInput(quoted + " takes one of its " + std::to_string(parameter.steps) + " steps " +
                  steps + ", not " + NumberText(value));
  }
  if (value < low - slack || value > high + slack)
    ThrowBadInput(quoted + " takes a value from " + NumberText(low) + " to " + NumberText(high) +
                  ", not " + NumberText(value));
}
} // namespace

std::optional<double> ParseNumber(std::string_view text)
{
  // The '+' is dropped because from_chars does not accept it; infinities and NaN are refused.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
      !std::isfinite(value))
    return std::nullopt;
  return value;
}

Setting ParseSetting(std::string_view text)
{
  const std::size_t equals = text.find('=');
  // Text with no '=' or with an empty name such as "=5" is refused. The value is everything after
  // the first '=', so a name cannot contain '='.
  if (equals == std::string_view::npos || equals == 0)
    ThrowBadInput("--set wants NAME=VALUE, not '" + std::string(text) + "'");
  const std::string name(text.substr(0, equals));
  const std::string_view valueText = text.substr(equals + 1);
  const auto value = ParseNumber(valueText);
  if (!value)
    ThrowBadInput("the value for \"" + name + "\" is not a number: '" + std::string(valueText) +
                  "'");
  return {name, *value};
}

std::vector<std::pair<const HostParameter*, double>>
ResolveSettings(const PluginInstance& instance, const std::vector<Setting>& settings)
{
  std::vector<std::pair<const HostParameter*, double>> resolved;
  for (const Setting& setting : settings)
  {
    const HostParameter* parameter = instance.FindParameter(setting.name);
    if (!parameter)
    {
      std::string known;
      for (const HostParameter& p : instance.Parameters())
        known += (known.empty() ? "\"" : ", \"") + p.name + "\"";
      ThrowBadInput("unknown parameter \"" + setting.name + "\" (the parameters are " + known +
                    ")");
    }
    CheckInRange(*parameter, setting.value);
    resolved.emplace_back(parameter, setting.value);
  }
  return resolved;
}
} // namespace velmo::host
