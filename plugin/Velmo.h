#pragma once

#include "IPlugAAX.h"
#include "config/ParamIndex.h"

#include "dsp/ChainState.h"

#include <atomic>
#include <cstdint>

iplug::PluginProfile MakePluginProfile();

// The plug-in: an equaliser with a stepped drive stage. One object per host insert; every filter
// lives inside it, so an instance is one allocation. The signal chain's state (ChainState: the
// offset, the filters, the parameter-derived members, the maps) is part of the object, and its
// members are plain fields that the operations below reach directly.
class Velmo : public iplug::IPlugAAX, public ChainState
{
public:
  explicit Velmo(const iplug::CreationArgs& args);
  ~Velmo() override;

  // Converts the parameter's current value into the members the audio thread reads.
  // Host's calling thread or user-interface thread.
  void ApplyParamChange(int paramIdx) override;
  // State: editor state then the eight values. Host's calling thread.
  bool WriteStateChunk(iplug::IByteChunk& chunk) const override;
  int ReadStateChunk(const iplug::IByteChunk& chunk, int startPos) override;
  bool CompareStateChunk(const uint8_t* data, int size, int startPos) override;
  // Block processing, audio thread.
  void RunSignalChain(iplug::sample** inputs, iplug::sample** outputs, int nFrames) override;
  // Clears the six halfband objects; initialisation thread, or audio thread when the block grows.
  void ClearHalfbandStates() override;

private:
  void DefineParameters();
};
