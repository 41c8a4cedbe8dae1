#pragma once

#include "IPluginBase.h"

namespace iplug
{
// The roads between a host format and the plug-in's parameters.
class IPlugAPIBase : public IPluginBase
{
public:
  explicit IPlugAPIBase(const PluginProfile& profile) : IPluginBase(profile) {}

  // Host road, on the host's calling thread (never the audio thread): converts the normalised
  // value, stores it constrained and notifies with source "Host".
  void SetParameterValueFromHost(int paramIdx, double normalizedValue);

  // Editor road: stores the value, informs the host, then notifies with source "UI".
  void SendParameterValueFromUI(int paramIdx, double normalizedValue) override;

  // Tells the host of a value that changed on the plug-in's side (editor edit, restore).
  virtual void InformHostOfParamChange(int /*paramIdx*/, double /*normalizedValue*/) {}
};
} // namespace iplug
