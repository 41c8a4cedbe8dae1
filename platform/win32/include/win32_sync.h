#pragma once

#include "win32_types.h"

// A critical section is recursive for its owning thread, as on Windows. The stand-in keeps
// the mutex behind a pointer so the structure stays plain data.
struct CRITICAL_SECTION
{
  void* mImpl = nullptr;
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;

void InitializeCriticalSection(LPCRITICAL_SECTION cs);
void EnterCriticalSection(LPCRITICAL_SECTION cs);
void LeaveCriticalSection(LPCRITICAL_SECTION cs);
void DeleteCriticalSection(LPCRITICAL_SECTION cs);

namespace win32
{
// How many critical sections were initialised and deleted in this process (for tests).
long CriticalSectionsInitialised();
long CriticalSectionsDeleted();
// Enters not yet matched by a leave, over every section of the process (0 = none is held).
long CriticalSectionsEntered();
// How many enters found their section owned by another thread and waited for it. A waiting
// thread is counted before it blocks, so a test can tell that a thread stands at the lock.
long CriticalSectionWaits();
} // namespace win32
