/*
 * Loads the built test module with dlopen and checks that the seven ACF entry points are exported
 * under their plain names. It then calls them in the order a host does. The module's describe
 * function writes to the fake collection's log and sends one assertion report, which must arrive
 * at the host services given to startup.
 */
#include "tests/common/RecordingAaxHost.h"

#include "ACFEntryPoints.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

namespace
{
using aaxtest::FakeCollection;
using aaxtest::FakeHostServices;
using aaxtest::HostLog;

template <typename Proc> Proc Find(void* module, const char* name)
{
  // dlsym returns null for a missing name, which the ASSERT_TRUE below catches for all seven at
  // once.
  return reinterpret_cast<Proc>(dlsym(module, name));
}

TEST(ModuleExports, TheSevenEntryPointsAreExportedByName)
{
  // RTLD_NOW resolves every symbol at load, so an unresolved dependency fails here with dlerror's
  // message.
  void* module = dlopen(AAX_TEST_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();

  const auto startup = Find<ACFStartupProc>(module, "ACFStartup");
  const auto shutdown = Find<ACFShutdownProc>(module, "ACFShutdown");
  const auto registerPlugin = Find<ACFRegisterPluginProc>(module, "ACFRegisterPlugin");
  const auto registerComponent = Find<ACFRegisterComponentProc>(module, "ACFRegisterComponent");
  const auto getClassFactory = Find<ACFGetClassFactoryProc>(module, "ACFGetClassFactory");
  const auto canUnloadNow = Find<ACFCanUnloadNowProc>(module, "ACFCanUnloadNow");
  const auto getSDKVersion = Find<ACFGetSDKVersionProc>(module, "ACFGetSDKVersion");
  ASSERT_TRUE(startup && shutdown && registerPlugin && registerComponent && getClassFactory &&
              canUnloadNow && getSDKVersion);

  // In the host's order; the module's describe function reports once through the services
  // that its own start-up set up.
  std::uint64_t version = 0;
  EXPECT_EQ(getSDKVersion(&version), AAX_SUCCESS);
  EXPECT_EQ(version, kAAXSDKVersion);
  FakeHostServices host;
  EXPECT_EQ(startup(&host), AAX_SUCCESS);
  HostLog log;
  FakeCollection collection(log);
  EXPECT_EQ(registerPlugin(&collection), AAX_SUCCESS);
  // Preset to a non-null pointer to show that the refused call clears it.
  IACFUnknown* component = &host;
  EXPECT_EQ(registerComponent(0, &component), AAX_ERROR_UNIMPLEMENTED);
  EXPECT_EQ(component, nullptr);
  // Describing leaves no plug-in objects alive, so unloading is allowed before shutdown.
  EXPECT_EQ(canUnloadNow(), AAX_SUCCESS);
  EXPECT_EQ(shutdown(), AAX_SUCCESS);

  EXPECT_EQ(log.calls, (std::vector<std::string>{"collection.NewDescriptor()",
                                                 "descriptor1.AddName(Test Module)"}));
  ASSERT_EQ(host.reports.size(), 1u);
  EXPECT_EQ(host.reports[0].condition, "described");
  EXPECT_EQ(dlclose(module), 0);
}
} // namespace
