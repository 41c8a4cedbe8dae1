#include "host/HostError.h"

namespace velmo::host
{
namespace
{
// The host has its own table: the SDK's names live inside the module, not in the host.
const char* ResultName(AAX_Result result)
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
} // namespace

std::string DescribeResult(AAX_Result result)
{
  if (const char* name = ResultName(result))
    return std::string(name) + " (" + std::to_string(result) + ")";
  return "result " + std::to_string(result);
}

void CheckResult(AAX_Result result, const std::string& what)
{
  if (result != AAX_SUCCESS) ThrowModuleError(what + ": " + DescribeResult(result));
}
} // namespace velmo::host
