#pragma once

#include "AAX.h"

#include <stdexcept>
#include <string>

namespace velmo::host
{
// A failure the host reports to its user. Bad input (a file, an option, a value the user gave)
// is told apart from a module that misbehaves, because the command's exit code differs.
class HostError : public std::runtime_error
{
public:
  enum class Kind
  {
    BadInput,
    Module,
  };

  HostError(Kind kind, const std::string& message) : std::runtime_error(message), mKind(kind) {}

  Kind GetKind() const noexcept { return mKind; }

private:
  Kind mKind;
};

[[noreturn]] inline void ThrowBadInput(const std::string& message)
{
  throw HostError(HostError::Kind::BadInput, message);
}

[[noreturn]] inline void ThrowModuleError(const std::string& message)
{
  throw HostError(HostError::Kind::Module, message);
}

// "AAX_ERROR_NULL_OBJECT (-20004)", or "result -3" for a value that names no code.
std::string DescribeResult(AAX_Result result);

// Throws a module error "<what>: <result>" for any result but AAX_SUCCESS.
void CheckResult(AAX_Result result, const std::string& what);
} // namespace velmo::host
