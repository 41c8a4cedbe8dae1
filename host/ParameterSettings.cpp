#include "host/ParameterSettings.h"

#include "host/HostError.h"

#include <charconv>
#include <cmath>

namespace velmo::host
{
std::optional<double> ParseNumber(std::string_view text)
{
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
    resolved.emplace_back(parameter, setting.value);
  }
  return resolved;
}
} // namespace velmo::host
