#pragma once

#include "AAX.h"

#include <stdexcept>

namespace AAX
{
namespace Exception
{
// A failed host call, carried out of code that has no result of its own to return it through.
// what() names the code: "AAX_ERROR_NULL_OBJECT (-20004)", or "AAX result -3" for a value that
// names no code.
class ResultError : public std::runtime_error
{
public:
  explicit ResultError(AAX_Result result);

  AAX_Result Result() const noexcept { return mResult; }

private:
  AAX_Result mResult;
};

// Throws ResultError for any result other than AAX_SUCCESS.
inline void ThrowIfError(AAX_Result result)
{
  if (result != AAX_SUCCESS) throw ResultError(result);
}
} // namespace Exception
} // namespace AAX
