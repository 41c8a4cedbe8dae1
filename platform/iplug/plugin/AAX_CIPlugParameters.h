#pragma once

#include "AAX_CEffectParameters.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace iplug
{
class IParam;

// The host-facing part of an AAX plug-in object: the list of host parameters (one per plug-in
// parameter, then the framework's own master bypass) and the host's calls on them. The plug-in
// side decides what a host value does to its parameter (UpdateParameterNormalizedValue).
//
// The list is built by the effect initialisation on the host's calling thread before audio
// starts, and only read afterwards.
class AAX_CIPlugParameters : public AAX_CEffectParameters
{
public:
  static constexpr const char* kMasterBypassID = "MasterBypassID";
  static constexpr const char* kMasterBypassName = "Master Bypass";

  AAX_CIPlugParameters() = default;
  ~AAX_CIPlugParameters() override = default;

  // Host's calling thread.
  AAX_Result GetNumberOfParameters(std::int32_t* count) const override;
  AAX_Result GetParameterIDFromIndex(std::int32_t index, AAX_CParamID* id) const override;
  AAX_Result GetParameterName(AAX_CParamID id, const char** name) const override;
  AAX_Result GetParameterIsAutomatable(AAX_CParamID id, bool* automatable) const override;
  // Stepped parameters have (maximum - minimum) / step + 1 values, continuous ones report 0.
  AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, std::int32_t* steps) const override;
  // The number at the parameter's display precision and its label; the editor's display texts
  // are not the host's business.
  AAX_Result GetParameterValueString(AAX_CParamID id, double normalizedValue, char* text,
                                     std::int32_t capacity) const override;
  AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const override;
  AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const override;
  // Host's calling thread: the master bypass is kept here, every other identifier goes to
  // UpdateParameterNormalizedValue.
  AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) override;

  // Any thread, the audio thread included.
  bool IsMasterBypassed() const { return mMasterBypass.load(std::memory_order_relaxed); }

protected:
  void ClearHostParameters();
  // param stays owned by the plug-in and outlives the list.
  void AddHostParameter(std::string id, IParam* param);
  void AddMasterBypassParameter();
  // Identifier of the host parameter at index, or nullptr.
  AAX_CParamID HostParameterID(int index) const;

  // Host road for a plug-in parameter; id names one of the added parameters.
  // Host's calling thread.
  virtual AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double normalizedValue) = 0;

private:
  struct HostParameter
  {
    std::string mID;
    std::string mName;
    IParam* mParam; // nullptr: the master bypass
  };

  const HostParameter* Find(AAX_CParamID id) const;
  // The parameter a query names, or the code the host gets instead: no place for the answer,
  // or no such parameter.
  AAX_Result FindForAnswer(AAX_CParamID id, const void* answer, const HostParameter*& p) const;

  std::vector<HostParameter> mHostParameters;
  std::atomic<bool> mMasterBypass{false};
};
} // namespace iplug
