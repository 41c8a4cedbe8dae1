#pragma once

#include "AAX_IEffectParameters.h"
#include "host/HostController.h"
#include "host/HostParameter.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace velmo::host
{
class PluginModule;

// One insert of the effect: a processing object made through the module's kind-0 procedure and
// initialised with its own controller. The parameter, chunk and initialisation calls are the
// host's calling-thread calls; Render is the audio thread's.
class PluginInstance
{
public:
  // Creates and initialises the object at the sample rate, then lists its parameters.
  // Throws a module error when creation or initialisation fails.
  PluginInstance(const PluginModule& module, double sampleRate);
  // Uninitialises and releases the object.
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  AAX_IEffectParameters& Object() const { return *mObject; }
  HostController& Controller() { return mController; }

  // As listed after initialisation, in index order.
  const std::vector<HostParameter>& Parameters() const { return mParameters; }
  // By name as the host lists it, or nullptr.
  const HostParameter* FindParameter(std::string_view name) const;

  // The host road: the value in the parameter's own units, sent normalised.
  void SetParameterValue(const HostParameter& parameter, double value);
  void SetParameterNormalized(const HostParameter& parameter, double normalizedValue);
  double ParameterNormalized(const HostParameter& parameter) const;
  double ParameterValue(const HostParameter& parameter) const;
  // The parameter's display text for a normalised value.
  std::string ParameterText(const HostParameter& parameter, double normalizedValue) const;
  // Sends the values the object posted back to it through the host road, as a host does.
  void DeliverPostedValues();

  // The identifier of chunk 0.
  AAX_CTypeID ChunkID() const;
  // The get request's bytes, as many as it reports.
  std::vector<std::uint8_t> GetChunk(AAX_CTypeID chunkID) const;
  // The set request's result.
  AAX_Result SetChunk(AAX_CTypeID chunkID, const std::vector<std::uint8_t>& bytes);
  bool CompareChunk(AAX_CTypeID chunkID, const std::vector<std::uint8_t>& bytes) const;

  // The latency the object says it has (the last one it reported).
  std::int32_t SignalLatency() const;

  // Processes one block: channels input and output arrays of frames samples each.
  void Render(float* const* inputs, float* const* outputs, int channels, int frames,
              bool masterBypass);

private:
  void ListParameters();

  HostController mController;
  AAX_IEffectParameters* mObject = nullptr;
  std::vector<HostParameter> mParameters;
};
} // namespace velmo::host
