/*
 * Turns a SetupInfo record into one processing component for the host. DescribeComponent creates a
 * component descriptor and a property map, and declares audio in, audio out and buffer length.
 * AddProperties then fills the map, and AddNodes adds MIDI nodes, meters, aux outputs and the side
 * chain to the component. Finally the map is attached to the process procedure and the component
 * is added. Every host call goes through ThrowIfError, so the first failure raises ResultError and
 * stops the description.
 */
#include "IPlugAAX_Describe.h"

#include "AAX_Exception.h"
#include "AAX_IComponentDescriptor.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_IPropertyMap.h"

#include <algorithm>
#include <cassert>

namespace iplug
{
namespace
{
// The name the host knows the transport node by, whatever a plug-in put in its record.
constexpr const char* kTransportNodeName = "Transport";
constexpr std::uint32_t kTransportNodeMask = 0xFFFF;

using AAX::Exception::ThrowIfError;

// Gives a null object from the host's factory calls the same exception a failed host call raises,
// so callers can dereference the result directly.
template <class T> T* RequireObject(T* object)
{
  if (!object) throw AAX::Exception::ResultError(AAX_ERROR_NULL_OBJECT);
  return object;
}

void AddProperties(AAX_IPropertyMap& properties, const SetupInfo& s)
{
  const auto add = [&](AAX_EProperty property, AAX_CPropertyValue value)
  { ThrowIfError(properties.AddProperty(property, value)); };
  // Type identifiers enter the map as property values through this one static_cast.
  const auto code = [](AAX_CTypeID id) { return static_cast<AAX_CPropertyValue>(id); };

  add(AAX_eProperty_LatencyContribution, s.mInitialLatency);
  add(AAX_eProperty_InputStemFormat, s.mMainInputStemFormat);
  add(AAX_eProperty_OutputStemFormat, s.mMainOutputStemFormat);
  // The hybrid pair is keyed on the input format alone; DescribeComponent's assert requires the
  // output to be none exactly when the input is.
  if (s.mHybridInputStemFormat != AAX_eStemFormat_None)
  {
    add(AAX_eProperty_HybridInputStemFormat, s.mHybridInputStemFormat);
    add(AAX_eProperty_HybridOutputStemFormat, s.mHybridOutputStemFormat);
  }
  add(AAX_eProperty_CanBypass, s.mBypassable ? 1 : 0);
  if (s.mProperty151Flag) add(AAX_eProperty_HostDefined151, 1);
  add(AAX_eProperty_HostDefined300, 1);
  // Added only when the flag is cleared, and then with 0; with the default true the property stays
  // out of the map.
  if (!s.mProperty304Flag) add(AAX_eProperty_HostDefined304, 0);
  if (s.mTransportWanted) add(AAX_eProperty_UsesTransport, 1);
  if (s.mSideChainWanted) add(AAX_eProperty_SupportsSideChainInput, 1);
  add(AAX_eProperty_ManufacturerID, code(s.mMakerCode));
  add(AAX_eProperty_ProductID, code(s.mProductCode));
  add(AAX_eProperty_PlugInID_Native, code(s.mNativeTypeCode));
  // While the offline code keeps its kNoTypeCode default, no offline identifier is declared.
  if (s.mOfflineTypeCode != kNoTypeCode)
    add(AAX_eProperty_PlugInID_AudioSuite, code(s.mOfflineTypeCode));
}

void AddNodes(AAX_IComponentDescriptor& component, const SetupInfo& s)
{
  if (s.mTransportWanted)
    ThrowIfError(
        component.AddMIDINode(AAX_eMIDINodeType_Transport, kTransportNodeName, kTransportNodeMask));
  if (s.mGlobalMIDIWanted)
    ThrowIfError(
        component.AddMIDINode(AAX_eMIDINodeType_Global, s.mGlobalMIDINode, s.mGlobalMIDIMask));
  if (s.mInputMIDIWanted)
  {
    ThrowIfError(
        component.AddMIDINode(AAX_eMIDINodeType_LocalInput, s.mInputMIDINode, s.mInputMIDIMask));
    // Clamped as well as asserted, so release builds stay bounded: a count of -2 adds none, and 20
    // adds 15 nodes after the first, all with the same name and mask.
    const int additional =
        std::clamp<int>(s.mNumAdditionalInputMIDINodes, 0, kMaxAdditionalMIDINodes);
    for (int i = 0; i < additional; ++i)
      ThrowIfError(
          component.AddMIDINode(AAX_eMIDINodeType_LocalInput, s.mInputMIDINode, s.mInputMIDIMask));
  }
  if (s.mOutputMIDIWanted)
    ThrowIfError(
        component.AddMIDINode(AAX_eMIDINodeType_LocalOutput, s.mOutputMIDINode, s.mOutputMIDIMask));
  // Needs both a positive count and a list, which must hold mMeterCount identifiers.
  if (s.mMeterCount > 0 && s.mMeterIDList)
    ThrowIfError(component.AddMeters(s.mMeterIDList, static_cast<std::uint32_t>(s.mMeterCount)));
  // Clamping to kMaxAuxOutputStems keeps i inside mAuxOutputNames and mAuxOutputFormats.
  const int auxCount = std::clamp<int>(s.mNumAuxOutputStems, 0, kMaxAuxOutputStems);
  for (int i = 0; i < auxCount; ++i)
    ThrowIfError(component.AddAuxOutputStem(s.mAuxOutputFormats[i], s.mAuxOutputNames[i]));
  if (s.mSideChainWanted) ThrowIfError(component.AddSideChainIn());
}
} // namespace

SetupInfo::SetupInfo()
{
  // Every aux slot starts as mono, so a plug-in that sets only the count and names gets mono
  // stems.
  std::fill(std::begin(mAuxOutputFormats), std::end(mAuxOutputFormats), AAX_eStemFormat_Mono);
}

AAX_EStemFormat GetBusStemFormat(const IOConfig& config, ERoute direction, int busIdx)
{
  // An absent bus gives none without asking the config for its channel count.
  if (busIdx < 0 || busIdx >= config.NBuses(direction)) return AAX_eStemFormat_None;
  switch (config.NChansOnBus(direction, busIdx))
  {
  case 1:
    return AAX_eStemFormat_Mono;
  case 2:
    return AAX_eStemFormat_Stereo;
  default:
    return AAX_eStemFormat_None;
  }
}

AAX_Result DescribeComponent(AAX_IEffectDescriptor& descriptor, const SetupInfo& setupInfo)
{
  // These checks act only in debug builds; release builds rely on the clamps in AddNodes.
  assert(setupInfo.mNumAdditionalInputMIDINodes <= kMaxAdditionalMIDINodes);
  assert(setupInfo.mNumAuxOutputStems <= kMaxAuxOutputStems);
  assert((setupInfo.mHybridInputStemFormat == AAX_eStemFormat_None) ==
         (setupInfo.mHybridOutputStemFormat == AAX_eStemFormat_None));

  AAX_IComponentDescriptor& component = *RequireObject(descriptor.NewComponentDescriptor());
  ThrowIfError(component.AddAudioIn());
  ThrowIfError(component.AddAudioOut());
  ThrowIfError(component.AddAudioBufferLength());

  AAX_IPropertyMap& properties = *RequireObject(descriptor.NewPropertyMap());
  AddProperties(properties, setupInfo);
  AddNodes(component, setupInfo);

  // The map is attached only after it is filled, and the component is handed to the descriptor
  // last.
  ThrowIfError(component.AddProcessProc(&properties));
  ThrowIfError(descriptor.AddComponent(&component));
  return AAX_SUCCESS;
}

IACFUnknown* CreateNoEffectGUI()
{
  return nullptr;
}
} // namespace iplug
