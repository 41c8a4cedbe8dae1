#pragma once

#include "AAX_IEffectParameters.h"
#include "CACFUnknown.h"

// Base of a processing object: reference counting, the controller, and answers for a plug-in
// that has no parameters, no chunks and no audio of its own. Derived classes override what
// they have. Threads as in AAX_IEffectParameters.
class AAX_CEffectParameters : public AAX_IEffectParameters, public CACFUnknown
{
public:
  AAX_CEffectParameters() = default;
  ~AAX_CEffectParameters() override = default;

  // Answers AAX_IID_Unknown and AAX_IID_EffectParameters with this object's
  // AAX_IEffectParameters part.
  AAX_Result QueryInterface(AAX_CTypeID interfaceID, void** object) override;
  std::uint32_t AddRef() final { return InternalAddRef(); }
  std::uint32_t Release() final { return InternalRelease(); }

  // Keeps the controller, then runs EffectInit and returns its result.
  AAX_Result Initialize(AAX_IController* controller) override;
  // Forgets the controller.
  AAX_Result Uninitialize() override;

  AAX_Result GetNumberOfParameters(std::int32_t* count) const override;
  AAX_Result GetParameterIDFromIndex(std::int32_t index, AAX_CParamID* id) const override;
  AAX_Result GetParameterName(AAX_CParamID id, const char** name) const override;
  AAX_Result GetParameterIsAutomatable(AAX_CParamID id, bool* automatable) const override;
  AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, std::int32_t* steps) const override;
  AAX_Result GetParameterValueString(AAX_CParamID id, double normalizedValue, char* text,
                                     std::int32_t capacity) const override;
  AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const override;
  AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const override;
  AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) override;

  AAX_Result GetNumberOfChunks(std::int32_t* count) const override;
  AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
  // No state of its own, so every chunk compares equal.
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) const override;

  AAX_Result RenderAudio(const AAX_SRenderContext* context) override;
  AAX_Result GetSignalLatency(std::int32_t* samples) const override;

protected:
  // Host's calling thread, from Initialize, with the controller in place.
  virtual AAX_Result EffectInit() { return AAX_SUCCESS; }

  // nullptr outside Initialize .. Uninitialize.
  AAX_IController* Controller() const { return mController; }

private:
  AAX_IController* mController = nullptr;
};
