// Plays the Windows loader for a module built here: the module's start-up calls its entry
// function with its own handle on attach, and again on detach when it is unloaded.
#include <windows.h>

extern const Win32ResourceTable gWin32ModuleResources;
BOOL WINAPI ModuleEntry(HINSTANCE moduleHandle, DWORD reason, LPVOID reserved);

namespace
{
HINSTANCE__ sModule{"Velmo.aaxplugin", &gWin32ModuleResources};

struct ModuleStartup
{
  ModuleStartup() { ModuleEntry(&sModule, DLL_PROCESS_ATTACH, nullptr); }
  ~ModuleStartup() { ModuleEntry(&sModule, DLL_PROCESS_DETACH, nullptr); }
} sStartup;
} // namespace

HINSTANCE Win32ThisModule()
{
  return &sModule;
}
