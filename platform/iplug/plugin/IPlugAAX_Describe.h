#pragma once

#include "AAX.h"
#include "IPlugAAX.h"
#include "IPlugChannelIO.h"
#include "PluginProfile.h"

#include <cstdint>

class AAX_IEffectDescriptor;
class IACFUnknown;

namespace iplug
{
constexpr int kMaxAdditionalMIDINodes = 15;
constexpr int kMaxAuxOutputStems = 32;
constexpr AAX_CTypeID kNoTypeCode = AAX_FourCC("none");

// What one processing component tells the host. A plug-in's description fills in its own
// fields; DescribeComponent turns the record into the host's component.
struct SetupInfo
{
  SetupInfo();

  bool mGlobalMIDIWanted = false;
  const char* mGlobalMIDINode = "GlobalMIDI";
  std::uint32_t mGlobalMIDIMask = 0xFFFF;
  bool mInputMIDIWanted = false;
  const char* mInputMIDINode = "InputMIDI";
  std::uint32_t mInputMIDIMask = 0xFFFF;
  std::int32_t mNumAdditionalInputMIDINodes = 0;
  bool mOutputMIDIWanted = false;
  const char* mOutputMIDINode = "OutputMIDI";
  std::uint32_t mOutputMIDIMask = 0xFFFF;
  bool mTransportWanted = false;
  // Kept for plug-ins that set it; the host always gets a node named "Transport".
  const char* mTransportNode = "Transport";
  std::int32_t mMeterCount = 0;
  const AAX_CTypeID* mMeterIDList = nullptr;
  std::int32_t mNumAuxOutputStems = 0;
  const char* mAuxOutputNames[kMaxAuxOutputStems] = {};
  AAX_EStemFormat mAuxOutputFormats[kMaxAuxOutputStems];
  // Both set or both none.
  AAX_EStemFormat mHybridInputStemFormat = AAX_eStemFormat_None;
  AAX_EStemFormat mHybridOutputStemFormat = AAX_eStemFormat_None;
  AAX_EStemFormat mMainInputStemFormat = AAX_eStemFormat_Mono;
  AAX_EStemFormat mMainOutputStemFormat = AAX_eStemFormat_Mono;
  bool mProperty151Flag = false;
  bool mBypassable = true;
  bool mSideChainWanted = false;
  AAX_CTypeID mMakerCode = kNoTypeCode;
  AAX_CTypeID mProductCode = kNoTypeCode;
  AAX_CTypeID mNativeTypeCode = kNoTypeCode;
  AAX_CTypeID mOfflineTypeCode = kNoTypeCode;
  bool mProperty304Flag = true;
  std::int32_t mInitialLatency = 0;
};

// Stem format of a bus from its channel count: mono, stereo, or none for a bus that is absent
// or of a width this framework does not describe.
AAX_EStemFormat GetBusStemFormat(const IOConfig& config, ERoute direction, int busIdx);

// Builds one processing component from the record: audio and context declarations, the
// property map, nodes, meters, aux outputs, side chain and the framework's process procedure,
// then adds the component to the descriptor. Returns AAX_SUCCESS; a failed host call raises
// AAX::Exception::ResultError with the host's code. Host thread of the registration.
AAX_Result DescribeComponent(AAX_IEffectDescriptor& descriptor, const SetupInfo& setupInfo);

// Creation procedure of the processing object, registered with kind
// AAX_eProcPtrID_Create_EffectParameters and called by the host on its main thread: makes one
// plug-in through Factory (the plug-in's factory) and hands the host its AAX_CIPlugParameters
// part with the creator's reference, or nullptr when the factory gives nothing or fails.
template <auto Factory> IACFUnknown* CreateEffectParameters()
{
  try
  {
    IPlugAAX* plug = Factory(CreationArgs{});
    if (!plug) return nullptr;
    return static_cast<AAX_IEffectParameters*>(static_cast<AAX_CIPlugParameters*>(plug));
  }
  catch (...)
  {
    // Nothing may leave for the host as an exception.
    return nullptr;
  }
}

// The editor object's creation procedure (kind AAX_eProcPtrID_Create_EffectGUI) is
// AAX_CEffectGUI_IPLUG::Create, which comes with the framework's graphics layer. A build without
// that layer registers this one instead: the host, on its user-interface thread, gets no editor
// object and shows none.
IACFUnknown* CreateNoEffectGUI();
} // namespace iplug
