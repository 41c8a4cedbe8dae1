#pragma once

#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"

namespace iplug
{
// The framework's AAX plug-in class. The host-facing AAX parts (host parameters, rendering,
// chunks, master bypass) build on this class in the AAX wrapper.
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor
{
public:
  IPlugAAX(const CreationArgs& args, const PluginProfile& profile);
  ~IPlugAAX() override;

  // Host road by identifier: "1" .. "N" name parameter index 0 .. N-1. Any other identifier
  // (the host's own "Master Bypass" among them) is not a plug-in parameter: returns false.
  bool UpdateParameterFromHost(const char* identifier, double normalizedValue);

  // Parameter index of a host identifier, or kNoParameter.
  int ParamIndexFromIdentifier(const char* identifier) const;
};
} // namespace iplug
