/*
 * Maps the host's text parameter identifiers onto plug-in parameter indices and applies host
 * values only when an identifier names a plug-in parameter.
 */
#include "IPlugAAX.h"

namespace iplug
{
IPlugAAX::IPlugAAX(const CreationArgs&, const PluginProfile& profile)
  : IPlugAPIBase(profile), IPlugProcessor(profile)
{
}

IPlugAAX::~IPlugAAX() = default;

int IPlugAAX::ParamIndexFromIdentifier(const char* identifier) const
{
  // A leading '0' is refused, so each index has exactly one identifier.
  if (!identifier || !*identifier || *identifier == '0')
    return kNoParameter;
  long value = 0;
  for (const char* c = identifier; *c; ++c)
  {
    // Stopping once value exceeds NParams keeps it small; with 10 parameters "10" gives index 9,
    // while "11" and "123" give kNoParameter.
    if (*c < '0' || *c > '9' || value > NParams())
      return kNoParameter;
    value = value * 10 + (*c - '0');
  }
  return (value >= 1 && value <= NParams()) ? static_cast<int>(value - 1) : kNoParameter;
}

bool IPlugAAX::UpdateParameterFromHost(const char* identifier, double normalizedValue)
{
  const int paramIdx = ParamIndexFromIdentifier(identifier);
  if (paramIdx == kNoParameter)
    return false;
  SetParameterValueFromHost(paramIdx, normalizedValue);
  return true;
}
} // namespace iplug
