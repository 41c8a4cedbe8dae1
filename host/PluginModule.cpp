/*
 * Loads an AAX module, resolves its entry points and starts it. It then registers the module to
 * learn its effects and creates objects through the first effect's procedures. Unload shuts down
 * and drops the description before unloading the file.
 */
#include "host/PluginModule.h"

#include "host/HostCollection.h"
#include "host/HostError.h"

namespace velmo::host
{
template <typename Proc> Proc PluginModule::Resolve(const char* name) const
{
  void* symbol = mLibrary->FindSymbol(name);
  // A missing entry point is bad input, not a module error, since the file is not an AAX module.
  if (!symbol) ThrowBadInput("module " + mPath + " does not export " + name);
  return reinterpret_cast<Proc>(symbol);
}

PluginModule::PluginModule(const std::string& path) : mPath(path)
{
  mLibrary = LoadLibraryFile(path);
  mStartup = Resolve<ACFStartupProc>("ACFStartup");
  mShutdown = Resolve<ACFShutdownProc>("ACFShutdown");
  mRegisterPlugin = Resolve<ACFRegisterPluginProc>("ACFRegisterPlugin");
  // Never called for this kind of module, but a module without them is not an AAX module.
  Resolve<ACFRegisterComponentProc>("ACFRegisterComponent");
  Resolve<ACFGetClassFactoryProc>("ACFGetClassFactory");
  mCanUnloadNow = Resolve<ACFCanUnloadNowProc>("ACFCanUnloadNow");
  mGetSDKVersion = Resolve<ACFGetSDKVersionProc>("ACFGetSDKVersion");

  // Start-up comes only after all seven entry points are found, and mStarted is set only when it
  // succeeds.
  CheckResult(mStartup(&mServices), "ACFStartup");
  mStarted = true;
}

PluginModule::~PluginModule()
{
  Unload();
}

const ModuleDescription& PluginModule::Register()
{
  if (!mStarted) ThrowModuleError("module " + mPath + " is not started");
  HostCollection collection;
  CheckResult(mRegisterPlugin(&collection), "ACFRegisterPlugin");
  // The description replaces the previous one only after the checks pass, so a failed registration
  // keeps an earlier one.
  ModuleDescription description = collection.Describe();
  if (description.effects.empty()) ThrowModuleError("module " + mPath + " registered no effect");
  mDescription = std::move(description);
  mRegistered = true;
  return mDescription;
}

const ModuleDescription& PluginModule::Description() const
{
  if (!mRegistered) ThrowModuleError("module " + mPath + " is not registered");
  return mDescription;
}

const EffectDescription& PluginModule::Effect() const
{
  // Never empty here, because Register refuses a description without effects.
  return Description().effects.front();
}

IACFUnknown* PluginModule::CreateObject(AAX_EProcPtrID kind) const
{
  const AAX_CreateObjectProc proc = Effect().Procedure(kind);
  if (!proc)
    ThrowModuleError("module " + mPath + " registered no creation procedure of kind " +
                     std::to_string(kind));
  return proc();
}

AAX_Result PluginModule::CanUnloadNow() const
{
  return mCanUnloadNow();
}

std::uint64_t PluginModule::SDKVersion() const
{
  std::uint64_t version = 0;
  CheckResult(mGetSDKVersion(&version), "ACFGetSDKVersion");
  return version;
}

void PluginModule::Shutdown()
{
  // The flag is cleared before the call, so a later Unload or the destructor does not call
  // ACFShutdown again.
  if (!mStarted) return;
  mStarted = false;
  mShutdown();
}

void PluginModule::Unload()
{
  if (!mLibrary) return;
  Shutdown();
  // The description points into the module's code.
  mDescription = {};
  mRegistered = false;
  mLibrary.reset();
}
} // namespace velmo::host
