#pragma once

#include "AAX_IComponentDescriptor.h"

class AAX_IACFComponentDescriptor;

// Forwards a component descriptor to the host's.
class AAX_VComponentDescriptor final : public AAX_IComponentDescriptor
{
public:
  explicit AAX_VComponentDescriptor(AAX_IACFComponentDescriptor* hostDescriptor);

  AAX_Result AddAudioIn() override;
  AAX_Result AddAudioOut() override;
  AAX_Result AddAudioBufferLength() override;
  AAX_Result AddMIDINode(AAX_EMIDINodeType kind, const char* name,
                         std::uint32_t channelMask) override;
  AAX_Result AddMeters(const AAX_CTypeID* meterIDs, std::uint32_t count) override;
  AAX_Result AddAuxOutputStem(AAX_EStemFormat format, const char* name) override;
  AAX_Result AddSideChainIn() override;
  // AAX_ERROR_NULL_OBJECT, without asking the host, for a map that is not an AAX_VPropertyMap.
  AAX_Result AddProcessProc(AAX_IPropertyMap* properties) override;

  AAX_IACFComponentDescriptor* HostDescriptor() const { return mHostDescriptor; }

private:
  AAX_IACFComponentDescriptor* mHostDescriptor;
};
