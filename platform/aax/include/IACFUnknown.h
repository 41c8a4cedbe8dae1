#pragma once

#include "AAX.h"

#include <cstdint>

constexpr AAX_CTypeID AAX_IID_Unknown = AAX_FourCC("ACFU");

// The root of every object that crosses the module boundary with a reference count.
// Objects are never deleted through this interface: the last Release deletes.
class IACFUnknown
{
public:
  // Any thread. On success *object is the requested interface of this object, with one more
  // reference that the caller releases; otherwise *object is nullptr.
  virtual AAX_Result QueryInterface(AAX_CTypeID interfaceID, void** object) = 0;
  // Any thread. Both return the count after the change.
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

protected:
  ~IACFUnknown() = default;
};
