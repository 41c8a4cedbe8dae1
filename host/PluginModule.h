#pragma once

#include "ACFEntryPoints.h"
#include "host/HostServices.h"
#include "host/ModuleDescription.h"
#include "host/ModuleLoader.h"

#include <memory>
#include <string>

namespace velmo::host
{
// A loaded AAX module and the host's side of its life: start-up, registration, shut-down and
// unloading, in the order the entry points expect. All calls on the host's main thread.
class PluginModule
{
public:
  // Loads the file, finds the seven entry points and starts the module up with this host's
  // services. Throws HostError: bad input when the file cannot be loaded or lacks an entry
  // point, a module error when start-up fails.
  explicit PluginModule(const std::string& path);
  // Shuts down and unloads, if not done yet. Every object made through the module must be
  // released before.
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  const std::string& Path() const { return mPath; }
  HostServices& Services() { return mServices; }

  // Hands a fresh collection to ACFRegisterPlugin. Throws a module error when the module
  // reports a failure or adds no effect. The description stays valid until Unload.
  const ModuleDescription& Register();
  bool IsRegistered() const { return mRegistered; }
  // What the last registration described (Register must have succeeded).
  const ModuleDescription& Description() const;
  // The first effect of the registration (Register must have succeeded).
  const EffectDescription& Effect() const;

  // Makes a new object through the registered procedure of the kind: one reference for the
  // caller, or nullptr when the procedure gives nothing. Throws a module error when the module
  // registered no such procedure.
  IACFUnknown* CreateObject(AAX_EProcPtrID kind) const;

  // AAX_SUCCESS (0) when the module holds no live object.
  AAX_Result CanUnloadNow() const;
  std::uint64_t SDKVersion() const;

  // ACFShutdown, once.
  void Shutdown();
  // Shuts down if needed, then unloads the file.
  void Unload();
  bool IsLoaded() const { return mLibrary != nullptr; }

private:
  template <typename Proc> Proc Resolve(const char* name) const;

  std::string mPath;
  HostServices mServices;
  std::unique_ptr<LoadedLibrary> mLibrary;
  bool mStarted = false;
  bool mRegistered = false;
  ModuleDescription mDescription;

  ACFStartupProc mStartup = nullptr;
  ACFShutdownProc mShutdown = nullptr;
  ACFRegisterPluginProc mRegisterPlugin = nullptr;
  ACFCanUnloadNowProc mCanUnloadNow = nullptr;
  ACFGetSDKVersionProc mGetSDKVersion = nullptr;
};
} // namespace velmo::host
