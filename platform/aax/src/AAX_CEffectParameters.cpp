/*
 * Default parameter object for an effect with no parameters and no chunks: it reports zero counts,
 * refuses every index or ID with the matching error, claims zero latency and leaves rendering
 * unimplemented. Initialize stores the controller before EffectInit runs and returns EffectInit's
 * result.
 */
#include "AAX_CEffectParameters.h"

AAX_Result AAX_CEffectParameters::QueryInterface(AAX_CTypeID interfaceID, void** object)
{
  if (!object) return AAX_ERROR_NULL_OBJECT;
  *object = nullptr;
  // Only the root and parameter interfaces are served; for any other *object is already nullptr.
  if (interfaceID != AAX_IID_Unknown && interfaceID != AAX_IID_EffectParameters)
    return AAX_ERROR_UNIMPLEMENTED;
  *object = static_cast<AAX_IEffectParameters*>(this);
  AddRef();
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::Initialize(AAX_IController* controller)
{
  if (!controller) return AAX_ERROR_NULL_OBJECT;
  mController = controller;
  // The controller stays stored even when EffectInit fails.
  return EffectInit();
}

AAX_Result AAX_CEffectParameters::Uninitialize()
{
  mController = nullptr;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetNumberOfParameters(std::int32_t* count) const
{
  if (!count) return AAX_ERROR_NULL_OBJECT;
  *count = 0;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetParameterIDFromIndex(std::int32_t, AAX_CParamID* id) const
{
  // With a count of 0 every index is out of range; the ID is set to nullptr rather than left at
  // its old value.
  if (id) *id = nullptr;
  return AAX_ERROR_INVALID_PARAMETER_INDEX;
}

AAX_Result AAX_CEffectParameters::GetParameterName(AAX_CParamID, const char**) const
{
  // The ID is not checked and the out-parameter is left unchanged; the same holds for the other
  // per-parameter queries below.
  return AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterIsAutomatable(AAX_CParamID, bool*) const
{
  return AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterNumberOfSteps(AAX_CParamID, std::int32_t*) const
{
  return AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterValueString(AAX_CParamID, double, char*,
                                                          std::int32_t) const
{
  return AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterDefaultNormalizedValue(AAX_CParamID, double*) const
{
  return AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetParameterNormalizedValue(AAX_CParamID, double*) const
{
  return AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::SetParameterNormalizedValue(AAX_CParamID, double)
{
  return AAX_ERROR_INVALID_PARAMETER_ID;
}

AAX_Result AAX_CEffectParameters::GetNumberOfChunks(std::int32_t* count) const
{
  if (!count) return AAX_ERROR_NULL_OBJECT;
  *count = 0;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::GetChunkIDFromIndex(std::int32_t, AAX_CTypeID*) const
{
  return AAX_ERROR_INVALID_CHUNK_INDEX;
}

AAX_Result AAX_CEffectParameters::GetChunkSize(AAX_CTypeID, std::uint32_t* size) const
{
  // The size is zeroed for any chunk ID before the error is returned.
  if (size) *size = 0;
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::GetChunk(AAX_CTypeID, AAX_SPlugInChunk*) const
{
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::SetChunk(AAX_CTypeID, const AAX_SPlugInChunk*)
{
  return AAX_ERROR_INVALID_CHUNK_ID;
}

AAX_Result AAX_CEffectParameters::CompareActiveChunk(const AAX_SPlugInChunk*, bool* isEqual) const
{
  if (!isEqual) return AAX_ERROR_NULL_OBJECT;
  *isEqual = true;
  return AAX_SUCCESS;
}

AAX_Result AAX_CEffectParameters::RenderAudio(const AAX_SRenderContext*)
{
  return AAX_ERROR_UNIMPLEMENTED;
}

AAX_Result AAX_CEffectParameters::GetSignalLatency(std::int32_t* samples) const
{
  if (!samples) return AAX_ERROR_NULL_OBJECT;
  *samples = 0;
  return AAX_SUCCESS;
}
