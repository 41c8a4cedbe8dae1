/*
 * Runs the plug-in's description against the host's collection and turns every failure, error
 * result or exception, into a result code plus a critical trace.
 */
#include "AAX_Exports.h"

#include "AAX_Exception.h"
#include "AAX_VCollection.h"
#include "AAX_VHostServices.h"

#include <exception>

namespace
{
constexpr const char* kFailureTrace = "AAXRegisterPlugin exception caught: %s";
}

AAX_Result AAXRegisterPlugin(AAX_IACFCollection* hostCollection)
{
  if (!hostCollection) return AAX_ERROR_NULL_OBJECT;

  // Nothing may leave the module as an exception: the host is not C++.
  try
  {
    // This wrapper and every descriptor it hands out are freed when the block ends, by normal exit
    // or unwinding.
    AAX_VCollection collection(hostCollection);
    AAX::Exception::ThrowIfError(DescribeEffect(&collection));
  }
  catch (const AAX::Exception::ResultError& error)
  {
    AAX_Trace(AAX_eTracePriority_Critical, kFailureTrace, error.what());
    return error.Result();
  }
  catch (const std::exception& error)
  {
    AAX_Trace(AAX_eTracePriority_Critical, kFailureTrace, error.what());
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
  catch (...)
  {
    AAX_Trace(AAX_eTracePriority_Critical, kFailureTrace, "unknown exception");
    return AAX_ERROR_UNKNOWN_EXCEPTION;
  }
  return AAX_SUCCESS;
}
