/*
 * Connects the plug-in to an AAX host. Host parameters "1" to "N" map to parameter indices 0 to
 * N-1. Audio is copied into double-precision scratch planes around RunSignalChain. Bypass runs a
 * delay line as long as the reported latency. State travels as one chunk whose ID is the plug-in's
 * unique ID.
 */
#include "IPlugAAX.h"

#include "AAX_IController.h"
#include "AAX_SPlugInChunk.h"
#include "AAX_SRenderContext.h"
#include "IByteChunk.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstring>
#include <string>

namespace iplug
{
IPlugAAX::IPlugAAX(const CreationArgs&, const PluginProfile& profile)
    : IPlugAPIBase(profile), IPlugProcessor(profile), mReportedLatency(GetLatency())
{
  ResizeBypassDelay(GetLatency());
}

IPlugAAX::~IPlugAAX() = default;

int IPlugAAX::ParamIndexFromIdentifier(const char* identifier) const
{
  // Empty identifiers and leading zeros are rejected, so each index has one spelling: "1" is
  // accepted, "01" is not.
  if (!identifier || !*identifier || *identifier == '0') return kNoParameter;
  long value = 0;
  for (const char* c = identifier; *c; ++c)
  {
    // Once the value passes NParams, any further digit only makes it larger, so parsing stops
    // before long input can overflow. With 12 parameters, "1234" is rejected when its fourth digit
    // is read.
    if (*c < '0' || *c > '9' || value > NParams()) return kNoParameter;
    value = value * 10 + (*c - '0');
  }
  // "5" gives index 4, and "0" was already refused, so indices stay within 0 to NParams - 1.
  return (value >= 1 && value <= NParams()) ? static_cast<int>(value - 1) : kNoParameter;
}

bool IPlugAAX::UpdateParameterFromHost(const char* identifier, double normalizedValue)
{
  const int paramIdx = ParamIndexFromIdentifier(identifier);
  if (paramIdx == kNoParameter) return false;
  SetParameterValueFromHost(paramIdx, normalizedValue);
  return true;
}

AAX_Result IPlugAAX::EffectInit()
{
  // The plug-in's parameters first, so host index i is parameter index i.
  ClearHostParameters();
  // The identifiers come from std::to_string(i + 1), the form ParamIndexFromIdentifier parses.
  for (int i = 0; i < NParams(); ++i)
    AddHostParameter(std::to_string(i + 1), GetParam(i));
  AddMasterBypassParameter();

  // A host that cannot tell leaves the framework's default rate.
  double sampleRate = 0.0;
  if (Controller()->GetSampleRate(&sampleRate) == AAX_SUCCESS && sampleRate > 0.0)
    SetSampleRate(sampleRate);

  // Buffers for a typical block now, so that the audio thread allocates only for longer ones.
  EnsureScratch(kDefaultBlockSize);
  ResizeBypassDelay(GetLatency());
  ClearHalfbandStates();
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::UpdateParameterNormalizedValue(AAX_CParamID id, double normalizedValue)
{
  return UpdateParameterFromHost(id, normalizedValue) ? AAX_SUCCESS
                                                      : AAX_ERROR_INVALID_PARAMETER_ID;
}

void IPlugAAX::InformHostOfParamChange(int paramIdx, double normalizedValue)
{
  // The bypass, at index NParams, is not posted; only plug-in parameters are.
  if (paramIdx < 0 || paramIdx >= NParams()) return;
  AAX_IController* controller = Controller();
  AAX_CParamID id = HostParameterID(paramIdx);
  if (controller && id) controller->PostSetValueRequest(id, normalizedValue);
}

void IPlugAAX::SetLatency(int latency)
{
  // The host learns the new latency first. The atomic then makes GetSignalLatency report it, and
  // the delay line is resized to match, dropping the samples it held.
  if (AAX_IController* controller = Controller()) controller->SetSignalLatency(latency);
  IPlugProcessor::SetLatency(latency);
  mReportedLatency.store(latency, std::memory_order_relaxed);
  ResizeBypassDelay(latency);
}

AAX_Result IPlugAAX::GetSignalLatency(std::int32_t* samples) const
{
  if (!samples) return AAX_ERROR_NULL_OBJECT;
  *samples = mReportedLatency.load(std::memory_order_relaxed);
  return AAX_SUCCESS;
}

void IPlugAAX::EnsureScratch(int nFrames)
{
  if (nFrames <= mScratchFrames) return;
  // The buffer holds 2 × channel count planes of nFrames doubles, input planes first and then
  // output planes. It only grows, and assign zeroes it.
  mScratch.assign(static_cast<std::size_t>(nFrames) * 2 * kNumProcessChannels, 0.0);
  mScratchFrames = nFrames;
}

void IPlugAAX::ResizeBypassDelay(int latency)
{
  const int length = std::max(latency, 0);
  for (std::vector<float>& line : mBypassDelay)
    line.assign(static_cast<std::size_t>(length), 0.f);
  mBypassDelayLength = length;
  mBypassDelayPos = 0;
}

void IPlugAAX::RunBypassDelay(const float* const* in, float* const* out, int nFrames)
{
  const int length = mBypassDelayLength;
  // Every channel starts at the same stored position and advances by nFrames, so the position left
  // by the last channel holds for all.
  int pos = mBypassDelayPos;
  for (int c = 0; c < kNumProcessChannels; ++c)
  {
    float* line = mBypassDelay[c].data();
    const float* x = in[c];
    // Without outputs the line is only fed, which keeps it current while the plug-in processes.
    float* y = out ? out[c] : nullptr;
    pos = mBypassDelayPos;
    for (int i = 0; i < nFrames; ++i)
    {
      // Read before write: the host may hand the same buffer for input and output.
      const float v = x ? x[i] : 0.f;
      // Zero latency passes the input straight through.
      if (length == 0)
      {
        if (y) y[i] = v;
        continue;
      }
      // With length 3, a sample written at position 0 comes out three frames later, when pos wraps
      // back to it.
      if (y) y[i] = line[pos];
      line[pos] = v;
      if (++pos == length) pos = 0;
    }
  }
  mBypassDelayPos = pos;
}

AAX_Result IPlugAAX::RenderAudio(const AAX_SRenderContext* context)
{
  if (!context) return AAX_ERROR_NULL_OBJECT;
  // The assert checks only debug builds; the clamps below bound the channel counts in every build.
  assert(context->fNumInputChannels <= kNumProcessChannels &&
         context->fNumOutputChannels <= kNumProcessChannels);
  const int nFrames = std::max(context->fNumFrames, 0);
  const int nIn = std::clamp(context->fNumInputChannels, 0, kNumProcessChannels);
  const int nOut = std::clamp(context->fNumOutputChannels, 0, kNumProcessChannels);
  if ((nIn > 0 && !context->fInputs) || (nOut > 0 && !context->fOutputs))
    return AAX_ERROR_NULL_OBJECT;

  // The block size only grows, and the half-band states are cleared whenever it does.
  if (nFrames > GetBlockSize())
  {
    SetBlockSize(nFrames);
    ClearHalfbandStates();
  }
  EnsureScratch(nFrames);

  const float* in[kNumProcessChannels] = {};
  float* out[kNumProcessChannels] = {};
  for (int c = 0; c < nIn; ++c)
    in[c] = context->fInputs[c];
  for (int c = 0; c < nOut; ++c)
    out[c] = context->fOutputs[c];

  // The host bypasses either through the block's flag or through the bypass parameter.
  if (context->fMasterBypass || IsMasterBypassed())
  {
    RunBypassDelay(in, out, nFrames);
    return AAX_SUCCESS;
  }
  // Feeding the delay line while processing means bypass, once engaged, starts with the last
  // latency's worth of real input.
  RunBypassDelay(in, nullptr, nFrames);

  sample* scratchIn[kNumProcessChannels];
  sample* scratchOut[kNumProcessChannels];
  for (int c = 0; c < kNumProcessChannels; ++c)
  {
    // Planes are spaced mScratchFrames apart, which is at least nFrames after EnsureScratch.
    scratchIn[c] = mScratch.data() + static_cast<std::size_t>(c) * mScratchFrames;
    scratchOut[c] =
        mScratch.data() + static_cast<std::size_t>(kNumProcessChannels + c) * mScratchFrames;
    // Channels the host did not supply are processed as silence.
    if (in[c])
      for (int i = 0; i < nFrames; ++i)
        scratchIn[c][i] = static_cast<sample>(in[c][i]);
    else
      std::fill_n(scratchIn[c], nFrames, 0.0);
  }

  RunSignalChain(scratchIn, scratchOut, nFrames);

  // Output planes beyond the host's output count are computed but discarded.
  for (int c = 0; c < kNumProcessChannels; ++c)
    if (out[c])
      for (int i = 0; i < nFrames; ++i)
        out[c][i] = static_cast<float>(scratchOut[c][i]);
  return AAX_SUCCESS;
}

namespace
{
// The host's chunk, bounded so that its size fits the framework's byte chunk.
bool CopyHostChunk(const AAX_SPlugInChunk& chunk, IByteChunk& state)
{
  // fSize is unsigned 32-bit and PutBytes takes an int, so sizes above INT_MAX are refused.
  if (chunk.fSize > static_cast<std::uint32_t>(INT_MAX)) return false;
  if (chunk.fSize > 0) state.PutBytes(chunk.fData, static_cast<int>(chunk.fSize));
  return true;
}
} // namespace

AAX_Result IPlugAAX::GetNumberOfChunks(std::int32_t* count) const
{
  if (!count) return AAX_ERROR_NULL_OBJECT;
  *count = 1;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkIDFromIndex(std::int32_t index, AAX_CTypeID* chunkID) const
{
  if (!chunkID) return AAX_ERROR_NULL_OBJECT;
  if (index != 0) return AAX_ERROR_INVALID_CHUNK_INDEX;
  *chunkID = static_cast<AAX_CTypeID>(GetUniqueID());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunkSize(AAX_CTypeID chunkID, std::uint32_t* size) const
{
  if (!size) return AAX_ERROR_NULL_OBJECT;
  *size = 0;
  // The size is found by writing the whole state, so it matches what GetChunk writes next.
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID())) return AAX_ERROR_INVALID_CHUNK_ID;
  IByteChunk state;
  WriteStateChunk(state);
  *size = static_cast<std::uint32_t>(state.Size());
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::GetChunk(AAX_CTypeID chunkID, AAX_SPlugInChunk* chunk) const
{
  if (!chunk) return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID())) return AAX_ERROR_INVALID_CHUNK_ID;
  IByteChunk state;
  WriteStateChunk(state);
  const auto size = static_cast<std::uint32_t>(state.Size());
  if (!chunk->fData) return AAX_ERROR_NULL_OBJECT;
  // A host buffer smaller than the state is refused before anything is copied.
  if (chunk->fSize < size) return AAX_ERROR_INCORRECT_CHUNK_SIZE;
  if (size > 0) std::memcpy(chunk->fData, state.GetData(), size);
  chunk->fSize = size;
  chunk->fChunkID = chunkID;
  return AAX_SUCCESS;
}

AAX_Result IPlugAAX::SetChunk(AAX_CTypeID chunkID, const AAX_SPlugInChunk* chunk)
{
  if (!chunk) return AAX_ERROR_NULL_OBJECT;
  if (chunkID != static_cast<AAX_CTypeID>(GetUniqueID())) return AAX_ERROR_INVALID_CHUNK_ID;
  if (chunk->fSize > 0 && !chunk->fData) return AAX_ERROR_NULL_OBJECT;
  IByteChunk state;
  if (!CopyHostChunk(*chunk, state)) return AAX_ERROR_INCORRECT_CHUNK_SIZE;

  // Whatever the chunk holds is restored, also when it ends early; the host still learns of
  // every value, and then of the short chunk.
  const int end = ReadStateChunk(state, 0);
  // The host is told each restored value first; the delegate then receives every value too.
  for (int i = 0; i < NParams(); ++i)
    InformHostOfParamChange(i, GetParam(i)->GetNormalized());
  for (int i = 0; i < NParams(); ++i)
    SendParameterValueFromDelegate(i, GetParam(i)->GetNormalized(), true);
  return end < 0 ? AAX_ERROR_INCORRECT_CHUNK_SIZE : AAX_SUCCESS;
}

AAX_Result IPlugAAX::CompareActiveChunk(const AAX_SPlugInChunk* chunk, bool* isEqual) const
{
  if (!chunk || !isEqual) return AAX_ERROR_NULL_OBJECT;
  // A chunk under another ID is reported as equal without being compared.
  if (chunk->fChunkID != static_cast<AAX_CTypeID>(GetUniqueID()))
  {
    *isEqual = true;
    return AAX_SUCCESS;
  }
  // Null data compares as an empty chunk, and the size is capped at INT_MAX to fit an int.
  const int size =
      chunk->fData ? static_cast<int>(std::min<std::uint32_t>(chunk->fSize, INT_MAX)) : 0;
  // The comparison only reads the state; the framework declares it without const.
  *isEqual = const_cast<IPlugAAX*>(this)->CompareStateChunk(chunk->fData, size, 0);
  return AAX_SUCCESS;
}
} // namespace iplug
