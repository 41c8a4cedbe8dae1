#pragma once

#include "AAX.h"

#include <cstdint>

class AAX_IACFPropertyMap;

// Host side of one processing component: its context declarations, nodes and process
// procedure. Every call comes from the host thread that runs ACFRegisterPlugin.
class AAX_IACFComponentDescriptor
{
public:
  virtual ~AAX_IACFComponentDescriptor() = default;

  virtual AAX_Result AddAudioIn() = 0;
  virtual AAX_Result AddAudioOut() = 0;
  virtual AAX_Result AddAudioBufferLength() = 0;
  virtual AAX_Result AddMIDINode(AAX_EMIDINodeType kind, const char* name,
                                 std::uint32_t channelMask) = 0;
  virtual AAX_Result AddMeters(const AAX_CTypeID* meterIDs, std::uint32_t count) = 0;
  virtual AAX_Result AddAuxOutputStem(AAX_EStemFormat format, const char* name) = 0;
  virtual AAX_Result AddSideChainIn() = 0;
  // The component is processed through the instance's RenderAudio, with these properties.
  virtual AAX_Result AddProcessProc(AAX_IACFPropertyMap* properties) = 0;
};
