// Plays the Windows loader for a module built here: the module's start-up calls its entry
// function with its own handle on attach, and again on detach when it is unloaded.
#include <windows.h>

#include <dlfcn.h>

#include <string>

extern const Win32ResourceTable gWin32ModuleResources;
BOOL WINAPI ModuleEntry(HINSTANCE moduleHandle, DWORD reason, LPVOID reserved);

namespace
{
// The handle carries the file name the loader found the module under, as Windows keeps it with
// a loaded module; the module itself never has to say it.
const std::string sFileName = []
{
  Dl_info info{};
  static const int marker = 0;
  if (dladdr(&marker, &info) == 0 || info.dli_fname == nullptr) return std::string();
  const std::string path = info.dli_fname;
  return path.substr(path.find_last_of('/') + 1);
}();

HINSTANCE__ sModule{sFileName.c_str(), &gWin32ModuleResources};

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
