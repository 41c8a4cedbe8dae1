#pragma once

#include "AAX_CIPlugParameters.h"
#include "IPlugAPIBase.h"
#include "IPlugProcessor.h"

#include <atomic>
#include <cstdint>
#include <vector>

namespace iplug
{
// The framework's AAX plug-in class: the plug-in's parameters and processing on one side, the
// host's processing object (AAX_CIPlugParameters) on the other. The host holds the object
// through that part; its last Release deletes the whole object.
class IPlugAAX : public IPlugAPIBase, public IPlugProcessor, public AAX_CIPlugParameters
{
public:
  // Processing channels: mono hosts get a zeroed second input and lose the second output.
  static constexpr int kNumProcessChannels = 2;

  IPlugAAX(const CreationArgs& args, const PluginProfile& profile);
  ~IPlugAAX() override;

  // Host road by identifier: "1" .. "N" name parameter index 0 .. N-1. Any other identifier
  // (the host's own "Master Bypass" among them) is not a plug-in parameter: returns false.
  bool UpdateParameterFromHost(const char* identifier, double normalizedValue);

  // Parameter index of a host identifier, or kNoParameter.
  int ParamIndexFromIdentifier(const char* identifier) const;

  // Audio thread: converts the host's floats, runs the signal chain (or, under the master
  // bypass, passes the input delayed by the current latency) and converts back. A block longer
  // than any before raises the block size and resets first.
  AAX_Result RenderAudio(const AAX_SRenderContext* context) override;
  // Any thread.
  AAX_Result GetSignalLatency(std::int32_t* samples) const override;

  // Chunk requests, host's calling thread. One chunk, identified by the plug-in's unique
  // identifier, written and read by the plug-in's state operations.
  AAX_Result GetNumberOfChunks(std::int32_t* count) const override;
  AAX_Result GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const override;
  AAX_Result GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const override;
  AAX_Result GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const override;
  // Restores what the chunk holds, then tells the host and the editor every value.
  // AAX_ERROR_INCORRECT_CHUNK_SIZE when the chunk ended before the state did.
  AAX_Result SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk) override;
  // A chunk of another identifier counts as equal.
  AAX_Result CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) const override;

  // Latency setter, audio thread (or wherever the plug-in reports from): tells the host,
  // stores the value and gives the master-bypass delay line the new length, cleared. Allocates
  // only when the delay line grows beyond any length before.
  void SetLatency(int latency) override;

  // Editor edits and restores: asks the host to take the value. User-interface thread or the
  // host's calling thread.
  void InformHostOfParamChange(int paramIdx, double normalizedValue) override;

protected:
  // Host's calling thread, from Initialize: host parameters, sample rate, reset.
  AAX_Result EffectInit() override;
  AAX_Result UpdateParameterNormalizedValue(AAX_CParamID id, double normalizedValue) override;

private:
  void EnsureScratch(int nFrames);
  void ResizeBypassDelay(int latency);
  // Writes the input into the delay line and, when out is set, the delayed samples to it.
  void RunBypassDelay(const float* const* in, float* const* out, int nFrames);

  // Double-precision block buffers: two inputs, then two outputs, mScratchFrames each.
  std::vector<sample> mScratch;
  int mScratchFrames = 0;

  // Master bypass: the input delayed by the current latency, so that bypassing keeps the
  // host's delay compensation. Fed on every block, bypassed or not.
  std::vector<float> mBypassDelay[kNumProcessChannels];
  int mBypassDelayLength = 0;
  int mBypassDelayPos = 0;

  // The latency last reported, for the host's threads.
  std::atomic<std::int32_t> mReportedLatency;
};
} // namespace iplug
