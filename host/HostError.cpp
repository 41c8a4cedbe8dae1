/*
 * Formats AAX results as text and throws module errors for failed results.
 */
#include "host/HostError.h"

namespace velmo::host
{
std::string DescribeResult(AAX_Result result)
{
  // A null name means the code is unknown, so only the number is shown.
  if (const char* name = AAX_ResultName(result))
    return std::string(name) + " (" + std::to_string(result) + ")";
  return "result " + std::to_string(result);
}

void CheckResult(AAX_Result result, const std::string& what)
{
  if (result != AAX_SUCCESS) ThrowModuleError(what + ": " + DescribeResult(result));
}
} // namespace velmo::host
