#pragma once

#include "AAX.h"
#include "IACFUnknown.h"

#include <cstdint>

class AAX_IController;
struct AAX_SPlugInChunk;
struct AAX_SRenderContext;

constexpr AAX_CTypeID AAX_IID_EffectParameters = AAX_FourCC("AXEP");

// The processing object as the host sees it: one per insert, made by the procedure of kind
// AAX_eProcPtrID_Create_EffectParameters.
// Unless a call says otherwise, the host calls it on one of its own threads, never the audio
// thread. Out-pointers must not be null.
class AAX_IEffectParameters : public IACFUnknown
{
public:
  // Once, before any other call but QueryInterface.
  virtual AAX_Result Initialize(AAX_IController* controller) = 0;
  // Once, before the last Release.
  virtual AAX_Result Uninitialize() = 0;

  // Host parameters, by identifier. Normalised values lie in 0 to 1.
  virtual AAX_Result GetNumberOfParameters(std::int32_t* count) const = 0;
  // *id stays valid as long as the object.
  virtual AAX_Result GetParameterIDFromIndex(std::int32_t index, AAX_CParamID* id) const = 0;
  // *name stays valid as long as the object.
  virtual AAX_Result GetParameterName(AAX_CParamID id, const char** name) const = 0;
  virtual AAX_Result GetParameterIsAutomatable(AAX_CParamID id, bool* automatable) const = 0;
  // 0 for a continuous parameter, else the number of distinct values.
  virtual AAX_Result GetParameterNumberOfSteps(AAX_CParamID id, std::int32_t* steps) const = 0;
  // The display text of a normalised value, cut to fit capacity bytes with its terminator.
  virtual AAX_Result GetParameterValueString(AAX_CParamID id, double normalizedValue, char* text,
                                             std::int32_t capacity) const = 0;
  virtual AAX_Result GetParameterDefaultNormalizedValue(AAX_CParamID id, double* value) const = 0;
  virtual AAX_Result GetParameterNormalizedValue(AAX_CParamID id, double* value) const = 0;
  virtual AAX_Result SetParameterNormalizedValue(AAX_CParamID id, double value) = 0;

  // Saved state. An unknown index gives AAX_ERROR_INVALID_CHUNK_INDEX, an unknown identifier
  // AAX_ERROR_INVALID_CHUNK_ID (the size request then reports 0).
  virtual AAX_Result GetNumberOfChunks(std::int32_t* count) const = 0;
  virtual AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const = 0;
  virtual AAX_Result GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const = 0;
  virtual AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const = 0;
  virtual AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) = 0;
  // Whether a saved chunk holds the same settings as the current state.
  virtual AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) const = 0;

  // Audio thread: processes one block.
  virtual AAX_Result RenderAudio(const AAX_SRenderContext* context) = 0;
  // Any thread: the latency last reported, in samples.
  virtual AAX_Result GetSignalLatency(std::int32_t* samples) const = 0;

protected:
  ~AAX_IEffectParameters() = default;
};
