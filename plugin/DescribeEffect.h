#pragma once

#include "IPlugAAX_Describe.h"

// Fills the product's fields of one processing component's record: stem formats of bus 0,
// aux outputs, maker and product codes, the type codes given, bypass, MIDI (none) and
// transport. The record holds the framework's defaults on entry. Host thread of the
// registration.
void FillSetupInfo(const iplug::IOConfig& config, AAX_CTypeID nativeTypeCode,
                   AAX_CTypeID offlineTypeCode, iplug::SetupInfo& setupInfo);
