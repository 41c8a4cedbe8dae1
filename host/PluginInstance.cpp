/*
 * Wraps one AAX processing object. The constructor creates and queries it, initialises it with the
 * instance's own controller and records each parameter with a range in its own units. Values reach
 * the object normalised to 0..1 through HostParameter's conversions, chunk calls save and restore
 * its state, and Render hands it one block. The controller is declared before the object pointer,
 * so it exists for Initialize and is still alive when the destructor releases the object.
 */
#include "host/PluginInstance.h"

#include "AAX_SPlugInChunk.h"
#include "AAX_SRenderContext.h"
#include "host/HostError.h"
#include "host/PluginModule.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace velmo::host
{
// A zero-width range gives 0. Otherwise the result is the value's clamped place in the range:
// minimum -24, maximum 24, value 0 gives 0.5 and value 30 gives 1.0.
double HostParameter::ToNormalized(double value) const
{
  if (!(maximum != minimum)) return 0.0;
  return std::clamp((value - minimum) / (maximum - minimum), 0.0, 1.0);
}

// Clamps to 0..1, then snaps a stepped parameter to the nearest step: with 5 steps from 0 to 4,
// 0.6 gives round(2.4) = 2 and so the value 2. With 0 or 1 steps the mapping is linear.
double HostParameter::FromNormalized(double normalizedValue) const
{
  const double n = std::clamp(normalizedValue, 0.0, 1.0);
  if (steps > 1)
  {
    const double step = std::round(n * (steps - 1));
    return minimum + step * (maximum - minimum) / (steps - 1);
  }
  return minimum + n * (maximum - minimum);
}

// Reads the leading number of a display text and ignores what follows, so "-6.0 dB" gives -6. A
// text with no leading number such as "Off", or a non-finite result, gives false and leaves value
// unchanged.
bool ParseDisplayedNumber(const std::string& text, double* value)
{
  const char* begin = text.c_str();
  char* end = nullptr;
  const double parsed = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(parsed)) return false;
  *value = parsed;
  return true;
}

PluginInstance::PluginInstance(const PluginModule& module, double sampleRate)
    : mController(sampleRate)
{
  // The creation procedure hands over one reference. It is released right after the query, which
  // holds a reference of its own.
  IACFUnknown* created = module.CreateObject(AAX_eProcPtrID_Create_EffectParameters);
  if (!created) ThrowModuleError("the module's creation procedure gave no processing object");
  void* object = nullptr;
  const AAX_Result queried = created->QueryInterface(AAX_IID_EffectParameters, &object);
  created->Release();
  // A query that reports success but yields no pointer still fails, as AAX_ERROR_NULL_OBJECT.
  CheckResult(object ? queried : AAX_ERROR_NULL_OBJECT, "QueryInterface for the processing object");
  mObject = static_cast<AAX_IEffectParameters*>(object);

  // The destructor does not run when the constructor throws, so a failure in Initialize or while
  // listing parameters must undo the object here before rethrowing.
  try
  {
    CheckResult(mObject->Initialize(&mController), "Initialize");
    ListParameters();
  }
  catch (...)
  {
    // Uninitialize follows a failed Initialize too.
    mObject->Uninitialize();
    mObject->Release();
    throw;
  }
}

PluginInstance::~PluginInstance()
{
  mObject->Uninitialize();
  mObject->Release();
}

// Queries by index, so mParameters keeps index order; each failing call throws naming the
// parameter.
void PluginInstance::ListParameters()
{
  std::int32_t count = 0;
  CheckResult(mObject->GetNumberOfParameters(&count), "GetNumberOfParameters");
  for (std::int32_t index = 0; index < count; ++index)
  {
    AAX_CParamID id = nullptr;
    CheckResult(mObject->GetParameterIDFromIndex(index, &id), "GetParameterIDFromIndex");
    if (!id) ThrowModuleError("parameter " + std::to_string(index) + " has no identifier");
    const std::string where = "parameter \"" + std::string(id) + "\"";

    HostParameter parameter;
    parameter.id = id;
    const char* name = nullptr;
    CheckResult(mObject->GetParameterName(id, &name), where + ": GetParameterName");
    parameter.name = name ? name : "";
    CheckResult(mObject->GetParameterIsAutomatable(id, &parameter.automatable),
                where + ": GetParameterIsAutomatable");
    CheckResult(mObject->GetParameterNumberOfSteps(id, &parameter.steps),
                where + ": GetParameterNumberOfSteps");
    CheckResult(mObject->GetParameterDefaultNormalizedValue(id, &parameter.defaultNormalized),
                where + ": GetParameterDefaultNormalizedValue");

    // Without a number at both ends the parameter counts its steps from 0 (a switch shown as
    // "Off"/"On" is 0 or 1).
    double low = 0.0;
    double high = 0.0;
    // Both ends come from the object's own display texts: "-24.0 dB" at 0 and "+24.0 dB" at 1 give
    // minimum -24 and maximum 24.
    if (ParseDisplayedNumber(ParameterText(parameter, 0.0), &low) &&
        ParseDisplayedNumber(ParameterText(parameter, 1.0), &high))
    {
      parameter.minimum = low;
      parameter.maximum = high;
    }
    else
    {
      parameter.minimum = 0.0;
      // A parameter with 5 steps gets 0 to 4; one with 0, 1 or 2 steps gets 0 to 1.
      parameter.maximum = parameter.steps > 1 ? parameter.steps - 1 : 1.0;
    }
    mParameters.push_back(std::move(parameter));
  }
}

// Exact, case-sensitive match on the name; with duplicate names the first in index order wins.
const HostParameter* PluginInstance::FindParameter(std::string_view name) const
{
  for (const HostParameter& parameter : mParameters)
    if (parameter.name == name) return &parameter;
  return nullptr;
}

// A value outside the range is clamped by ToNormalized, not rejected, so checks of range and steps
// must come before this call.
void PluginInstance::SetParameterValue(const HostParameter& parameter, double value)
{
  SetParameterNormalized(parameter, parameter.ToNormalized(value));
}

void PluginInstance::SetParameterNormalized(const HostParameter& parameter, double normalizedValue)
{
  CheckResult(mObject->SetParameterNormalizedValue(parameter.id.c_str(), normalizedValue),
              "parameter \"" + parameter.name + "\": SetParameterNormalizedValue");
}

double PluginInstance::ParameterNormalized(const HostParameter& parameter) const
{
  double value = 0.0;
  CheckResult(mObject->GetParameterNormalizedValue(parameter.id.c_str(), &value),
              "parameter \"" + parameter.name + "\": GetParameterNormalizedValue");
  return value;
}

double PluginInstance::ParameterValue(const HostParameter& parameter) const
{
  return parameter.FromNormalized(ParameterNormalized(parameter));
}

std::string PluginInstance::ParameterText(const HostParameter& parameter,
                                          double normalizedValue) const
{
  // The last byte is forced to zero after the call, so a text filling the buffer still ends there
  // and a longer one comes back cut to 63 characters.
  std::array<char, 64> text{};
  CheckResult(mObject->GetParameterValueString(parameter.id.c_str(), normalizedValue, text.data(),
                                               static_cast<std::int32_t>(text.size())),
              "parameter \"" + parameter.id + "\": GetParameterValueString");
  text.back() = '\0';
  return text.data();
}

void PluginInstance::DeliverPostedValues()
{
  // Sends the posted values in the order the controller returns them, stopping at the first one
  // the object refuses.
  for (const HostController::PostedValue& posted : mController.TakePostedValues())
    CheckResult(mObject->SetParameterNormalizedValue(posted.id.c_str(), posted.normalizedValue),
                "parameter \"" + posted.id + "\": SetParameterNormalizedValue");
}

AAX_CTypeID PluginInstance::ChunkID() const
{
  // Only the first chunk is used; an object with none throws.
  std::int32_t count = 0;
  CheckResult(mObject->GetNumberOfChunks(&count), "GetNumberOfChunks");
  if (count < 1) ThrowModuleError("the processing object has no chunk");
  AAX_CTypeID id = 0;
  CheckResult(mObject->GetChunkIDFromIndex(0, &id), "GetChunkIDFromIndex");
  return id;
}

std::vector<std::uint8_t> PluginInstance::GetChunk(AAX_CTypeID chunkID) const
{
  std::uint32_t size = 0;
  CheckResult(mObject->GetChunkSize(chunkID, &size), "GetChunkSize");
  std::vector<std::uint8_t> bytes(size);
  AAX_SPlugInChunk chunk;
  chunk.fSize = size;
  chunk.fData = bytes.data();
  // On return fSize holds how many bytes were written. A size of 128 with 100 written gives 100
  // bytes, and a report above the buffer's size throws.
  CheckResult(mObject->GetChunk(chunkID, &chunk), "GetChunk");
  if (chunk.fSize > size)
    ThrowModuleError("GetChunk wrote " + std::to_string(chunk.fSize) + " bytes after a size of " +
                     std::to_string(size));
  bytes.resize(chunk.fSize);
  return bytes;
}

// Returns the object's result instead of throwing, so the caller chooses how to report a refused
// state.
AAX_Result PluginInstance::SetChunk(AAX_CTypeID chunkID, const std::vector<std::uint8_t>& bytes)
{
  // The request only reads the bytes; the record's pointer is not const.
  std::vector<std::uint8_t> copy = bytes;
  AAX_SPlugInChunk chunk;
  chunk.fSize = static_cast<std::uint32_t>(copy.size());
  chunk.fChunkID = chunkID;
  chunk.fData = copy.data();
  return mObject->SetChunk(chunkID, &chunk);
}

bool PluginInstance::CompareChunk(AAX_CTypeID chunkID, const std::vector<std::uint8_t>& bytes) const
{
  std::vector<std::uint8_t> copy = bytes;
  AAX_SPlugInChunk chunk;
  chunk.fSize = static_cast<std::uint32_t>(copy.size());
  chunk.fChunkID = chunkID;
  chunk.fData = copy.data();
  bool equal = false;
  CheckResult(mObject->CompareActiveChunk(&chunk, &equal), "CompareActiveChunk");
  return equal;
}

std::int32_t PluginInstance::SignalLatency() const
{
  std::int32_t samples = 0;
  CheckResult(mObject->GetSignalLatency(&samples), "GetSignalLatency");
  return samples;
}

void PluginInstance::Render(float* const* inputs, float* const* outputs, int channels, int frames,
                            bool masterBypass)
{
  // There are two pointer slots: for mono the second stays null, and input and output always get
  // the same channel count.
  constexpr int kMaxChannels = 2;
  if (channels < 1 || channels > kMaxChannels)
    ThrowModuleError("cannot render " + std::to_string(channels) + " channels");
  std::array<float*, kMaxChannels> in{};
  std::array<float*, kMaxChannels> out{};
  std::copy(inputs, inputs + channels, in.begin());
  std::copy(outputs, outputs + channels, out.begin());

  AAX_SRenderContext context;
  context.fInputs = in.data();
  context.fOutputs = out.data();
  context.fNumInputChannels = channels;
  context.fNumOutputChannels = channels;
  context.fNumFrames = frames;
  context.fMasterBypass = masterBypass;
  CheckResult(mObject->RenderAudio(&context), "RenderAudio");
}
} // namespace velmo::host
