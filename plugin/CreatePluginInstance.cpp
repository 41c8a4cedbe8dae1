#include "plugin/CreatePluginInstance.h"

#include "plugin/Velmo.h"

#include <windows.h>

#include <cstdlib>

Velmo* CreatePluginInstance(const iplug::CreationArgs& args)
{
  // Created once, thread-safely, on first use; deleted when the module unloads (exit routines
  // registered from a shared module run when it is unloaded).
  static CRITICAL_SECTION* const sCreateLock = []
  {
    static CRITICAL_SECTION lock;
    InitializeCriticalSection(&lock);
    std::atexit([] { DeleteCriticalSection(&lock); });
    return &lock;
  }();

  EnterCriticalSection(sCreateLock);
  // Leaves the lock on every way out, also when allocation or construction throws (the new
  // expression then releases the storage itself).
  struct Leave
  {
    ~Leave() { LeaveCriticalSection(sCreateLock); }
  } leave;
  return new Velmo(args);
}
