#include "CACFUnknown.h"

namespace
{
std::atomic<std::int32_t> sLiveObjects{0};
}

CACFUnknown::CACFUnknown()
{
  sLiveObjects.fetch_add(1, std::memory_order_relaxed);
}

CACFUnknown::~CACFUnknown()
{
  sLiveObjects.fetch_sub(1, std::memory_order_relaxed);
}

std::uint32_t CACFUnknown::InternalAddRef()
{
  return mRefCount.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint32_t CACFUnknown::InternalRelease()
{
  // Acquire-release: each release publishes its thread's writes, and the thread that deletes
  // sees all of them. (Not a release plus an acquire fence: ThreadSanitizer cannot follow fences.)
  const std::uint32_t remaining = mRefCount.fetch_sub(1, std::memory_order_acq_rel) - 1;
  if (remaining == 0) delete this;
  return remaining;
}

std::int32_t CACFUnknown::LiveObjectCount()
{
  return sLiveObjects.load(std::memory_order_relaxed);
}
