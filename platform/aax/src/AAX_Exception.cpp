#include "AAX_Exception.h"

#include <string>

namespace
{
// Builds the exception message: the result's name with its code in parentheses when AAX_ResultName
// knows it, else the bare code.
std::string DescribeResult(AAX_Result result)
{
  if (const char* name = AAX_ResultName(result))
    return std::string(name) + " (" + std::to_string(result) + ")";
  return "AAX result " + std::to_string(result);
}
} // namespace

AAX::Exception::ResultError::ResultError(AAX_Result result)
    : std::runtime_error(DescribeResult(result)), mResult(result)
{
}
