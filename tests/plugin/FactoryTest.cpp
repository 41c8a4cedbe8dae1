/*
 * Checks that start-up of the test program records its module handle with ModuleEntry. It also
 * checks that many simultaneous CreatePluginInstance calls each yield a complete plugin, while the
 * process initialises only one critical section.
 */
#include "VelmoFixture.h"

#include "plugin/CreatePluginInstance.h"
#include "config/ModuleEntry.h"

#include <windows.h>

#include <thread>

// This test program stands for the module: its start-up records the handle with ModuleEntry.
extern const Win32ResourceTable gWin32ModuleResources;
const Win32ResourceTable gWin32ModuleResources{nullptr, 0};

TEST(ModuleEntry, RecordsTheModuleHandleAtLoadAndKeepsItForThreadNotifications)
{
  ASSERT_NE(gModuleHandle, nullptr);
  EXPECT_EQ(gModuleHandle, Win32ThisModule());
  // Thread attach and detach notifications report success and leave the recorded handle as it was.
  EXPECT_EQ(ModuleEntry(Win32ThisModule(), DLL_THREAD_ATTACH, nullptr), TRUE);
  EXPECT_EQ(ModuleEntry(Win32ThisModule(), DLL_THREAD_DETACH, nullptr), TRUE);
  EXPECT_EQ(gModuleHandle, Win32ThisModule());
}

TEST(CreatePluginInstance, ConcurrentCreationsComeOutWholeWithOneLock)
{
  constexpr int kThreads = 8;
  constexpr int kPerThread = 4;
  // Zero-initialised, so a creation that never ran shows up as null.
  Velmo* created[kThreads][kPerThread] = {};
  {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back(
          [&created, t]
          {
            for (int i = 0; i < kPerThread; ++i)
              created[t][i] = CreatePluginInstance(iplug::CreationArgs{});
          });
    for (std::thread& thread : threads)
      thread.join();
  }
  // Eight threads making four instances each, 32 creations in all, initialise a single critical
  // section and delete none.
  EXPECT_EQ(win32::CriticalSectionsInitialised(), 1);
  EXPECT_EQ(win32::CriticalSectionsDeleted(), 0);
  for (auto& row : created)
    for (Velmo* plugin : row)
    {
      ASSERT_NE(plugin, nullptr);
      EXPECT_EQ(plugin->NParams(), kParamCount);
      EXPECT_EQ(plugin->GetParam(kBypass)->Value(), 1.0);
      EXPECT_EQ(plugin->mEngagedLatency.load(), 16);
      delete plugin;
    }
}
