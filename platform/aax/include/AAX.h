#pragma once

// Basic types, result codes and enumerations shared by the module and the host.

#include <cstdint>

using AAX_Result = std::int32_t;
using AAX_CTypeID = std::uint32_t; // four-character code, first character in the top byte
using AAX_CPropertyValue = std::int32_t;
using AAX_CParamID = const char*; // host parameter identifier, e.g. "1"

// Four-character code from the first four characters of code: AAX_FourCC("Tarw") ==
// 0x54617277. Multi-character literals would do the same but their value is
// implementation-defined and they warn.
constexpr AAX_CTypeID AAX_FourCC(const char* code)
{
  return (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[0])) << 24) |
         (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[1])) << 16) |
         (static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[2])) << 8) |
         static_cast<AAX_CTypeID>(static_cast<unsigned char>(code[3]));
}

// Result codes: 0 is success, errors are negative and distinct.
constexpr AAX_Result AAX_SUCCESS = 0;
constexpr AAX_Result AAX_ERROR_INVALID_PARAMETER_ID = -20001;
constexpr AAX_Result AAX_ERROR_NULL_OBJECT = -20004;
constexpr AAX_Result AAX_ERROR_INVALID_CHUNK_INDEX = -20006;
constexpr AAX_Result AAX_ERROR_INVALID_CHUNK_ID = -20007;
constexpr AAX_Result AAX_ERROR_INCORRECT_CHUNK_SIZE = -20008; // the chunk ended too early
constexpr AAX_Result AAX_ERROR_UNIMPLEMENTED = -20009;
constexpr AAX_Result AAX_ERROR_INVALID_PARAMETER_INDEX = -20010;
constexpr AAX_Result AAX_ERROR_UNKNOWN_EXCEPTION = -20042;

// The code's name ("AAX_ERROR_NULL_OBJECT"), or nullptr for a value that names no code (for
// instance the OR of two codes). Header-only, so a host can name codes without linking the SDK
// library that lives inside the module.
inline const char* AAX_ResultName(AAX_Result result)
{
  switch (result)
  {
  case AAX_SUCCESS:
    return "AAX_SUCCESS";
  case AAX_ERROR_INVALID_PARAMETER_ID:
    return "AAX_ERROR_INVALID_PARAMETER_ID";
  case AAX_ERROR_NULL_OBJECT:
    return "AAX_ERROR_NULL_OBJECT";
  case AAX_ERROR_INVALID_CHUNK_INDEX:
    return "AAX_ERROR_INVALID_CHUNK_INDEX";
  case AAX_ERROR_INVALID_CHUNK_ID:
    return "AAX_ERROR_INVALID_CHUNK_ID";
  case AAX_ERROR_INCORRECT_CHUNK_SIZE:
    return "AAX_ERROR_INCORRECT_CHUNK_SIZE";
  case AAX_ERROR_UNIMPLEMENTED:
    return "AAX_ERROR_UNIMPLEMENTED";
  case AAX_ERROR_INVALID_PARAMETER_INDEX:
    return "AAX_ERROR_INVALID_PARAMETER_INDEX";
  case AAX_ERROR_UNKNOWN_EXCEPTION:
    return "AAX_ERROR_UNKNOWN_EXCEPTION";
  default:
    return nullptr;
  }
}

// Component properties, by the numbers the host knows them by.
enum AAX_EProperty : std::int32_t
{
  AAX_eProperty_ManufacturerID = 11,
  AAX_eProperty_ProductID = 12,
  AAX_eProperty_PlugInID_Native = 13,
  AAX_eProperty_PlugInID_AudioSuite = 14, // the offline type code
  AAX_eProperty_InputStemFormat = 51,
  AAX_eProperty_OutputStemFormat = 52,
  AAX_eProperty_LatencyContribution = 56,
  AAX_eProperty_CanBypass = 60,
  AAX_eProperty_HybridInputStemFormat = 90,
  AAX_eProperty_HybridOutputStemFormat = 91,
  AAX_eProperty_SupportsSideChainInput = 116,
  // The framework sets these three as it is told; what they mean is up to the host.
  AAX_eProperty_HostDefined151 = 151,
  AAX_eProperty_HostDefined300 = 300,
  AAX_eProperty_HostDefined304 = 304,
  AAX_eProperty_UsesTransport = 306,
};

// Channel layout of a bus: the low 16 bits hold the channel count.
enum AAX_EStemFormat : std::int32_t
{
  AAX_eStemFormat_Mono = 0x00000001,
  AAX_eStemFormat_Stereo = 0x00010002,
  AAX_eStemFormat_None = -6553600, // 0xFF9C0000
};

enum AAX_EPlugInCategory : std::uint32_t
{
  AAX_ePlugInCategory_None = 0,
  AAX_ePlugInCategory_EQ = 1,
};

// What a procedure added to an effect descriptor creates.
enum AAX_EProcPtrID : std::int32_t
{
  AAX_eProcPtrID_Create_EffectParameters = 0, // the processing object
  AAX_eProcPtrID_Create_EffectGUI = 1,        // the editor object
};

enum AAX_EMIDINodeType : std::int32_t
{
  AAX_eMIDINodeType_LocalInput = 0,
  AAX_eMIDINodeType_LocalOutput = 1,
  AAX_eMIDINodeType_Global = 2,
  AAX_eMIDINodeType_Transport = 3,
};

enum AAX_ETracePriority : std::int32_t
{
  AAX_eTracePriority_Critical = 0,
  AAX_eTracePriority_High = 1,
  AAX_eTracePriority_Normal = 2,
  AAX_eTracePriority_Low = 3,
};

class IACFUnknown;

// A creation procedure: makes one new object holding one reference for the caller, or returns
// nullptr. The host calls it on its main thread.
using AAX_CreateObjectProc = IACFUnknown* (*)();
