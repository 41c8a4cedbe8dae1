#pragma once

#include "host/PluginInstance.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmo::host
{
// One --set NAME=VALUE: a parameter's name as the host lists it and a value in its own units.
struct Setting
{
  std::string name;
  double value;
};

// A finite decimal number, or nothing.
std::optional<double> ParseNumber(std::string_view text);

// Parses NAME=VALUE; a malformed text or a value that is not a number is bad input.
Setting ParseSetting(std::string_view text);

// Resolves every name and checks every value before anything is sent, so that a bad setting
// changes nothing: a value outside the parameter's range, or between the steps of a stepped
// parameter, is bad input naming the range or the steps.
std::vector<std::pair<const HostParameter*, double>>
ResolveSettings(const PluginInstance& instance, const std::vector<Setting>& settings);
} // namespace velmo::host
