#include "host/HostError.h"
#include "host/ModuleLoader.h"

#include <dlfcn.h>

namespace velmo::host
{
namespace
{
class DlopenLibrary final : public LoadedLibrary
{
public:
  explicit DlopenLibrary(void* handle) : mHandle(handle) {}
  ~DlopenLibrary() override { dlclose(mHandle); }

  void* FindSymbol(const char* name) const override { return dlsym(mHandle, name); }

private:
  void* mHandle;
};
} // namespace

std::unique_ptr<LoadedLibrary> LoadLibraryFile(const std::string& path)
{
  // Local binding keeps the module's symbols to itself, as a Windows DLL's are, and lets the
  // module unload on dlclose.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle)
  {
    const char* reason = dlerror();
    ThrowBadInput("cannot load module " + path + ": " + (reason ? reason : "unknown reason"));
  }
  return std::make_unique<DlopenLibrary>(handle);
}

bool IsLibraryLoaded(const std::string& path)
{
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}
} // namespace velmo::host
