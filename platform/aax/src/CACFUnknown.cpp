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
  // Release ordering publishes this thread's writes to whichever thread deletes; the acquire
  // fence makes the deleting thread see them.
  const std::uint32_t remaining = mRefCount.fetch_sub(1, std::memory_order_release) - 1;
  if (remaining == 0)
  {
    std::atomic_thread_fence(std::memory_order_acquire);
    delete this;
  }
  return remaining;
}

std::int32_t CACFUnknown::LiveObjectCount()
{
  return sLiveObjects.load(std::memory_order_relaxed);
}
