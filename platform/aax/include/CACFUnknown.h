#pragma once

#include <atomic>
#include <cstdint>

// Reference-counting base of the module's objects. The count starts at 1: whoever creates the
// object holds the first reference, so a creation procedure hands it on without an AddRef.
// The release that brings the count to 0 deletes the object through the virtual destructor.
// Classes that implement IACFUnknown forward AddRef and Release to InternalAddRef and
// InternalRelease.
class CACFUnknown
{
public:
  CACFUnknown();
  virtual ~CACFUnknown();
  CACFUnknown(const CACFUnknown&) = delete;
  CACFUnknown& operator=(const CACFUnknown&) = delete;

  std::uint32_t InternalAddRef();
  std::uint32_t InternalRelease();

  // Objects constructed and not yet destroyed, in the whole module; the module may be unloaded
  // when this is 0.
  static std::int32_t LiveObjectCount();

private:
  std::atomic<std::uint32_t> mRefCount{1};
};
