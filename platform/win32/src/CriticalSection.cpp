#include <windows.h>

#include <atomic>
#include <mutex>

namespace
{
std::atomic<long> sInitialised{0};
std::atomic<long> sDeleted{0};
} // namespace

void InitializeCriticalSection(LPCRITICAL_SECTION cs)
{
  cs->mImpl = new std::recursive_mutex;
  ++sInitialised;
}

void EnterCriticalSection(LPCRITICAL_SECTION cs) { static_cast<std::recursive_mutex*>(cs->mImpl)->lock(); }

void LeaveCriticalSection(LPCRITICAL_SECTION cs) { static_cast<std::recursive_mutex*>(cs->mImpl)->unlock(); }

void DeleteCriticalSection(LPCRITICAL_SECTION cs)
{
  delete static_cast<std::recursive_mutex*>(cs->mImpl);
  cs->mImpl = nullptr;
  ++sDeleted;
}

namespace win32
{
long CriticalSectionsInitialised() { return sInitialised.load(); }
long CriticalSectionsDeleted() { return sDeleted.load(); }
} // namespace win32
