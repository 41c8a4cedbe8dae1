#include "plugin/DescribeEffect.h"

#include "plugin/CreatePluginInstance.h"
#include "plugin/Velmo.h"
#include "config/VelmoConfig.h"

#include "AAX_Exports.h"
#include "AAX_ICollection.h"
#include "AAX_IEffectDescriptor.h"
#include "AAX_VHostServices.h"

#ifdef VELMO_WITH_EDITOR
#include "AAX_CEffectGUI_IPLUG.h"
#endif

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace
{
// One entry per configuration of PLUG_CHANNEL_IO, in its order.
constexpr std::array<AAX_CTypeID, 2> kNativeTypeCodes = {AAX_FourCC("IEF1"), AAX_FourCC("IEF2")};
constexpr std::array<AAX_CTypeID, 2> kOfflineTypeCodes = {AAX_FourCC("IEA1"), AAX_FourCC("IEA2")};

#ifdef VELMO_WITH_EDITOR
constexpr AAX_CreateObjectProc kCreateEffectGUI = &iplug::AAX_CEffectGUI_IPLUG::Create;
#else
constexpr AAX_CreateObjectProc kCreateEffectGUI = &iplug::CreateNoEffectGUI;
#endif

constexpr const char* kMidiNodeName = "Velmo Midi";
constexpr std::uint32_t kMidiNodeMask = 1;

// Failed checks are reported under the framework's description source and its lines, which
// is what hosts and their logs know them by.
constexpr const char* kReportFile = "IPlug\\AAX\\IPlugAAX_Describe";
constexpr std::int32_t kComponentReportLine = 236;
constexpr std::int32_t kEffectReportLine = 251;
constexpr const char* kReportCondition = "err == AAX_SUCCESS";
constexpr std::int32_t kReportFlags = 1;

void ReportFailure(std::int32_t line)
{
  AAX_HandleAssertFailure(kReportFile, line, kReportCondition, kReportFlags);
}

// Each "\n"-separated run of the name, up to the first empty one.
AAX_Result AddNames(AAX_ICollection& collection, AAX_IEffectDescriptor& descriptor)
{
  AAX_Result err = AAX_SUCCESS;
  const std::string names = PLUG_NAME;
  std::size_t start = 0;
  while (start < names.size())
  {
    const std::size_t end = names.find('\n', start);
    const std::string name = names.substr(start, end == std::string::npos ? end : end - start);
    if (name.empty()) break;
    err |= descriptor.AddName(name.c_str());
    collection.AddPackageName(name.c_str());
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return err;
}
} // namespace

void FillSetupInfo(const iplug::IOConfig& config, AAX_CTypeID nativeTypeCode,
                   AAX_CTypeID offlineTypeCode, iplug::SetupInfo& setupInfo)
{
  setupInfo.mMainInputStemFormat = iplug::GetBusStemFormat(config, iplug::kInput, 0);
  setupInfo.mMainOutputStemFormat = iplug::GetBusStemFormat(config, iplug::kOutput, 0);
  setupInfo.mNumAuxOutputStems = config.NBuses(iplug::kOutput) - 1;
  setupInfo.mMakerCode = static_cast<AAX_CTypeID>(PLUG_MFR_ID);
  setupInfo.mProductCode = static_cast<AAX_CTypeID>(PLUG_UNIQUE_ID);
  setupInfo.mNativeTypeCode = nativeTypeCode;
  setupInfo.mOfflineTypeCode = offlineTypeCode;
  setupInfo.mBypassable = true;
  setupInfo.mInputMIDIWanted = false;
  setupInfo.mInputMIDINode = kMidiNodeName;
  setupInfo.mInputMIDIMask = kMidiNodeMask;
  setupInfo.mOutputMIDIWanted = false;
  setupInfo.mOutputMIDINode = kMidiNodeName;
  setupInfo.mOutputMIDIMask = kMidiNodeMask;
  setupInfo.mTransportWanted = true;
  setupInfo.mInitialLatency = 0;
}

// Host thread of the registration (ACFRegisterPlugin). Failed host calls inside a component
// raise AAX::Exception::ResultError, which ends the description; the registration turns it
// into the host's code.
AAX_Result DescribeEffect(AAX_ICollection* collection)
{
  if (!collection) return AAX_ERROR_NULL_OBJECT;
  AAX_IEffectDescriptor* descriptor = collection->NewDescriptor();
  if (!descriptor) return AAX_ERROR_NULL_OBJECT;

  AAX_Result err = AddNames(*collection, *descriptor);
  err |= descriptor->AddCategory(AAX_ePlugInCategory_EQ);

  std::vector<std::unique_ptr<iplug::IOConfig>> configs;
  int maxInChans = 0, maxOutChans = 0, maxInBuses = 0, maxOutBuses = 0;
  iplug::ParseChannelIOStr(PLUG_CHANNEL_IO, configs, maxInChans, maxOutChans, maxInBuses,
                           maxOutBuses);
  // A second input bus would be a side chain; none of these configurations has one.
  const bool sideChainConfigs = maxInBuses > 1;

  const std::size_t described = std::min(configs.size(), kNativeTypeCodes.size());
  for (std::size_t i = 0; i < described; ++i)
  {
    iplug::SetupInfo setupInfo;
    FillSetupInfo(*configs[i], kNativeTypeCodes[i], kOfflineTypeCodes[i], setupInfo);
    if (sideChainConfigs && configs[i]->NBuses(iplug::kInput) > 1)
      setupInfo.mSideChainWanted = true;
    err |= iplug::DescribeComponent(*descriptor, setupInfo);
    // On the accumulated result: an earlier failure is reported after every component.
    if (err != AAX_SUCCESS) ReportFailure(kComponentReportLine);
  }

  err |= descriptor->AddProcPtr(&iplug::CreateEffectParameters<&CreatePluginInstance>,
                                AAX_eProcPtrID_Create_EffectParameters);
  err |= descriptor->AddProcPtr(kCreateEffectGUI, AAX_eProcPtrID_Create_EffectGUI);

  if (err != AAX_SUCCESS)
    ReportFailure(kEffectReportLine);
  else
  {
    err = collection->AddEffect(AAX_EFFECT_ID, descriptor);
    if (err != AAX_SUCCESS) ReportFailure(kEffectReportLine);
  }

  collection->SetManufacturerName(PLUG_MFR);
  collection->SetPackageVersion(PLUG_VERSION_HEX);
  return err;
}
