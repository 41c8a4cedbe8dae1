#include <windows.h>

#include <atomic>
#include <mutex>

namespace
{
std::atomic<long> sInitialised{0};
std::atomic<long> sDeleted{0};
std::atomic<long> sEntered{0}; // enters not yet matched by a leave, over all sections
std::atomic<long> sWaited{0};  // enters that found the section owned by another thread
} // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION cs)
{
  cs->mImpl = new std::recursive_mutex;
  ++sInitialised;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs)
{
  auto* mutex = static_cast<std::recursive_mutex*>(cs->mImpl);
  if (!mutex->try_lock())
  {
    ++sWaited;
    mutex->lock();
  }
  ++sEntered;
}

void LeaveCriticalSection(LPCRITICAL_SECTION cs)
{
  --sEntered;
  static_cast<std::recursive_mutex*>(cs->mImpl)->unlock();
}

void DeleteCriticalSection(LPCRITICAL_SECTION cs)
{
  delete static_cast<std::recursive_mutex*>(cs->mImpl);
  cs->mImpl = nullptr;
  ++sDeleted;
}

namespace win32
{
long CriticalSectionsInitialised()
{
  return sInitialised.load();
}
long CriticalSectionsDeleted()
{
  return sDeleted.load();
}
long CriticalSectionsEntered()
{
  return sEntered.load();
}
long CriticalSectionWaits()
{
  return sWaited.load();
}
} // namespace win32
