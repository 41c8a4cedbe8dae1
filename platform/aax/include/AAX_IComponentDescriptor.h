#pragma once

#include "AAX.h"

#include <cstdint>

class AAX_IPropertyMap;

// One processing component, as the description step sees it. Used on the host thread that runs
// ACFRegisterPlugin.
class AAX_IComponentDescriptor
{
public:
  virtual ~AAX_IComponentDescriptor() = default;

  virtual AAX_Result AddAudioIn() = 0;
  virtual AAX_Result AddAudioOut() = 0;
  virtual AAX_Result AddAudioBufferLength() = 0;
  virtual AAX_Result AddMIDINode(AAX_EMIDINodeType kind, const char* name,
                                 std::uint32_t channelMask) = 0;
  virtual AAX_Result AddMeters(const AAX_CTypeID* meterIDs, std::uint32_t count) = 0;
  virtual AAX_Result AddAuxOutputStem(AAX_EStemFormat format, const char* name) = 0;
  virtual AAX_Result AddSideChainIn() = 0;
  // properties must come from the same effect descriptor's NewPropertyMap.
  virtual AAX_Result AddProcessProc(AAX_IPropertyMap* properties) = 0;
};
