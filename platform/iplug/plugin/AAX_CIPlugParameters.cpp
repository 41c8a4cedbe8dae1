/*
 * Answers the host's parameter queries from a list of host parameters. Each entry has an
 * identifier and a name, plus either a plug-in parameter or nullptr for the master bypass. Every
 * lookup scans the list by identifier. Queries convert between the host's normalised values and
 * the parameter's own. The bypass is a two-state switch kept in an atomic flag.
 */
#include "AAX_CIPlugParameters.h"

#include "IParam.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace iplug
{
namespace
{
// Normalised bypass values at or above 0.5 mean on, both when set and when shown.
constexpr double kSwitchThreshold = 0.5;
constexpr std::int32_t kSwitchSteps = 2;
} // namespace

void AAX_CIPlugParameters::ClearHostParameters()
{
  mHostParameters.clear();
}

void AAX_CIPlugParameters::AddHostParameter(std::string id, IParam* param)
{
  // The name is copied when the parameter is added, so a later rename does not reach the host.
  mHostParameters.push_back({std::move(id), param->GetName(), param});
}

void AAX_CIPlugParameters::AddMasterBypassParameter()
{
  mHostParameters.push_back({kMasterBypassID, kMasterBypassName, nullptr});
}

AAX_CParamID AAX_CIPlugParameters::HostParameterID(int index) const
{
  // Index 0 is the first added parameter, and the bypass comes last, at the plug-in's parameter
  // count.
  if (index < 0 || index >= static_cast<int>(mHostParameters.size())) return nullptr;
  return mHostParameters[static_cast<std::size_t>(index)].mID.c_str();
}

const AAX_CIPlugParameters::HostParameter* AAX_CIPlugParameters::Find(AAX_CParamID id) const
{
  if (!id) return nullptr;
  for (const HostParameter& p : mHostParameters)
    if (p.mID == id) return &p;
  return nullptr;
}

AAX_Result AAX_CIPlugParameters::FindForAnswer(AAX_CParamID id, const void* answer,
                                               const HostParameter*& p) const
{
  // The answer pointer is checked first: a null answer yields AAX_ERROR_NULL_OBJECT even for an
  // unknown identifier.
  if (!answer) return AAX_ERROR_NULL_OBJECT;
  p = Find(id);
  return p ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CIPlugParameters::GetNumberOfParameters(std::int32_t* count) const
{
  if (!count) return AAX_ERROR_NULL_OBJECT;
  *count = static_cast<std::int32_t>(mHostParameters.size());
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::GetParameterIDFromIndex(std::int32_t index, AAX_CParamID* id) const
{
  if (!id) return AAX_ERROR_NULL_OBJECT;
  *id = HostParameterID(index);
  return *id ? AAX_SUCCESS : AAX_ERROR_INVALID_PARAMETER_INDEX;
}

AAX_Result AAX_CIPlugParameters::GetParameterName(AAX_CParamID id, const char** name) const
{
  const HostParameter* p = nullptr;
  // A nonzero code is an error and goes back to the host unchanged; *name then points into the
  // stored entry, valid as long as the list is.
  if (const AAX_Result result = FindForAnswer(id, name, p)) return result;
  *name = p->mName.c_str();
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::GetParameterIsAutomatable(AAX_CParamID id, bool* automatable) const
{
  const HostParameter* p = nullptr;
  if (const AAX_Result result = FindForAnswer(id, automatable, p)) return result;
  *automatable = p->mParam ? p->mParam->GetCanAutomate() : true;
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::GetParameterNumberOfSteps(AAX_CParamID id,
                                                           std::int32_t* steps) const
{
  const HostParameter* p = nullptr;
  if (const AAX_Result result = FindForAnswer(id, steps, p)) return result;
  // The bypass reports two steps. A stepped parameter from 0 to 10 by 0.5 reports lround(20) + 1 =
  // 21, and the rounding absorbs a quotient such as 19.9999.
  if (!p->mParam)
    *steps = kSwitchSteps;
  else if (p->mParam->GetStepped())
    *steps =
        static_cast<std::int32_t>(std::lround(p->mParam->GetRange() / p->mParam->GetStep())) + 1;
  else
    *steps = 0;
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::GetParameterValueString(AAX_CParamID id, double normalizedValue,
                                                         char* text, std::int32_t capacity) const
{
  const HostParameter* p = nullptr;
  // A capacity of zero or less counts as no place for the answer.
  if (const AAX_Result result = FindForAnswer(id, capacity > 0 ? text : nullptr, p)) return result;

  std::string shown;
  if (!p->mParam)
    shown = normalizedValue >= kSwitchThreshold ? "On" : "Off";
  else
  {
    const IParam& param = *p->mParam;
    // The value is constrained first, so a host value between steps shows the value the parameter
    // would take.
    param.GetDisplay(param.Constrain(param.FromNormalized(normalizedValue)), shown, false);
    // The unit label is added after a space only when it is not empty.
    if (const char* label = param.GetUnitLabel(); label[0])
    {
      shown += ' ';
      shown += label;
    }
  }
  // snprintf writes at most capacity - 1 characters and a terminator, cutting a longer text.
  std::snprintf(text, static_cast<std::size_t>(capacity), "%s", shown.c_str());
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::GetParameterDefaultNormalizedValue(AAX_CParamID id,
                                                                    double* value) const
{
  const HostParameter* p = nullptr;
  if (const AAX_Result result = FindForAnswer(id, value, p)) return result;
  *value = p->mParam ? p->mParam->ToNormalized(p->mParam->GetDefault()) : 0.0;
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::GetParameterNormalizedValue(AAX_CParamID id, double* value) const
{
  const HostParameter* p = nullptr;
  if (const AAX_Result result = FindForAnswer(id, value, p)) return result;
  *value = p->mParam ? p->mParam->GetNormalized() : (IsMasterBypassed() ? 1.0 : 0.0);
  return AAX_SUCCESS;
}

AAX_Result AAX_CIPlugParameters::SetParameterNormalizedValue(AAX_CParamID id, double value)
{
  const HostParameter* p = Find(id);
  if (!p) return AAX_ERROR_INVALID_PARAMETER_ID;
  if (!p->mParam)
  {
    // The flag is atomic because the audio thread reads it while the host's thread writes it; only
    // the flag itself is shared.
    mMasterBypass.store(value >= kSwitchThreshold, std::memory_order_relaxed);
    return AAX_SUCCESS;
  }
  // The stored identifier is passed on, so the subclass sees the same text it was given when the
  // list was built.
  return UpdateParameterNormalizedValue(p->mID.c_str(), value);
}
} // namespace iplug
