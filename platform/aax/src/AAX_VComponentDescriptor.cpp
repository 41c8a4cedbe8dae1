/*
 * Forwards each piece of a component description to the host's component descriptor, arguments and
 * result unchanged; only the processing-procedure call needs its property-map wrapper unwrapped
 * first.
 */
#include "AAX_VComponentDescriptor.h"

#include "AAX_IACFComponentDescriptor.h"
#include "AAX_VPropertyMap.h"

AAX_VComponentDescriptor::AAX_VComponentDescriptor(AAX_IACFComponentDescriptor* hostDescriptor)
    : mHostDescriptor(hostDescriptor)
{
}

AAX_Result AAX_VComponentDescriptor::AddAudioIn()
{
  return mHostDescriptor->AddAudioIn();
}

AAX_Result AAX_VComponentDescriptor::AddAudioOut()
{
  return mHostDescriptor->AddAudioOut();
}

AAX_Result AAX_VComponentDescriptor::AddAudioBufferLength()
{
  return mHostDescriptor->AddAudioBufferLength();
}

AAX_Result AAX_VComponentDescriptor::AddMIDINode(AAX_EMIDINodeType kind, const char* name,
                                                 std::uint32_t channelMask)
{
  return mHostDescriptor->AddMIDINode(kind, name, channelMask);
}

AAX_Result AAX_VComponentDescriptor::AddMeters(const AAX_CTypeID* meterIDs, std::uint32_t count)
{
  // meterIDs and count pass through as given; this wrapper neither reads nor copies the array.
  return mHostDescriptor->AddMeters(meterIDs, count);
}

AAX_Result AAX_VComponentDescriptor::AddAuxOutputStem(AAX_EStemFormat format, const char* name)
{
  return mHostDescriptor->AddAuxOutputStem(format, name);
}

AAX_Result AAX_VComponentDescriptor::AddSideChainIn()
{
  return mHostDescriptor->AddSideChainIn();
}

AAX_Result AAX_VComponentDescriptor::AddProcessProc(AAX_IPropertyMap* properties)
{
  // Only an AAX_VPropertyMap carries a host map; null or a map of another type returns
  // AAX_ERROR_NULL_OBJECT without reaching the host.
  auto* map = dynamic_cast<AAX_VPropertyMap*>(properties);
  if (!map) return AAX_ERROR_NULL_OBJECT;
  return mHostDescriptor->AddProcessProc(map->HostPropertyMap());
}
