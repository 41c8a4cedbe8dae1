#pragma once

#include <memory>
#include <string>

namespace velmo::host
{
// One loaded module file. Destroying it unloads the module (the loader runs the module's
// exit routines and its detach notification then).
class LoadedLibrary
{
public:
  virtual ~LoadedLibrary() = default;

  // The exported symbol's address, or nullptr.
  virtual void* FindSymbol(const char* name) const = 0;
};

// The one place the host meets the system loader: dlopen here, LoadLibrary on Windows.
// Throws HostError (bad input) when the file cannot be loaded, with the loader's reason.
std::unique_ptr<LoadedLibrary> LoadLibraryFile(const std::string& path);

// Whether the file is loaded in this process (a module that was unloaded is not).
bool IsLibraryLoaded(const std::string& path);
} // namespace velmo::host
