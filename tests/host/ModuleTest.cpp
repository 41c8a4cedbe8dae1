// The host library against the built module, loaded with dlopen as velmo-host loads it.
#include "host/ModuleLoader.h"
#include "host/PluginInstance.h"
#include "host/PluginModule.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace
{
using velmo::host::HostParameter;
using velmo::host::IsLibraryLoaded;
using velmo::host::PluginInstance;
using velmo::host::PluginModule;

constexpr const char* kModulePath = VELMO_TEST_MODULE;
constexpr int kFrames = 256;

// Renders one stereo block of a 1 kHz tone at 48 kHz.
std::vector<std::vector<float>> RenderToneBlock(PluginInstance& instance)
{
  // 256 frames of a 1 kHz sine at amplitude 0.5 sampled at 48 kHz, 48 samples per cycle, identical
  // on both channels.
  std::vector<std::vector<float>> in(2, std::vector<float>(kFrames));
  for (int n = 0; n < kFrames; ++n)
    in[0][n] = in[1][n] = static_cast<float>(0.5 * std::sin(2.0 * M_PI * 1000.0 * n / 48000.0));
  std::vector<std::vector<float>> out(2, std::vector<float>(kFrames));
  // Render takes arrays of channel pointers that point into in and out, so both vectors must
  // outlive the call.
  float* inputs[2] = {in[0].data(), in[1].data()};
  float* outputs[2] = {out[0].data(), out[1].data()};
  instance.Render(inputs, outputs, 2, kFrames, false);
  return out;
}

// Throws on an unknown name so the test fails naming the parameter instead of dereferencing a null
// pointer.
const HostParameter& Param(const PluginInstance& instance, const char* name)
{
  const HostParameter* parameter = instance.FindParameter(name);
  if (!parameter) throw std::runtime_error(std::string("no parameter ") + name);
  return *parameter;
}

TEST(HostAgainstModule, RegistrationGivesTheEffectItsComponentsAndProcedures)
{
  PluginModule module(kModulePath);
  const auto& description = module.Register();

  // ASSERT rather than EXPECT on counts, so a wrong count stops the test before the indexing below
  // reads out of range.
  ASSERT_EQ(description.effects.size(), 1u);
  const auto& effect = description.effects[0];
  EXPECT_EQ(effect.effectID, "com.Tarnwell.aax.Velmo");
  EXPECT_EQ(effect.names, std::vector<std::string>{"Velmo"});
  EXPECT_EQ(effect.categories, std::vector<std::uint32_t>{AAX_ePlugInCategory_EQ});
  EXPECT_EQ(description.packageNames, std::vector<std::string>{"Velmo"});
  EXPECT_EQ(description.manufacturer, "Tarnwell");
  EXPECT_EQ(description.packageVersion, 0x00050000u);

  ASSERT_EQ(effect.procedures.size(), 2u);
  EXPECT_EQ(effect.procedures[0].kind, AAX_eProcPtrID_Create_EffectParameters);
  EXPECT_EQ(effect.procedures[1].kind, AAX_eProcPtrID_Create_EffectGUI);

  ASSERT_EQ(effect.components.size(), 2u);
  // Expectations per component in registration order: index 0 is the one-channel layout, index 1
  // the two-channel one.
  const struct
  {
    int channels;
    AAX_CPropertyValue stem;
    const char* native;
    const char* offline;
  } expected[] = {{1, AAX_eStemFormat_Mono, "IEF1", "IEA1"},
                  {2, AAX_eStemFormat_Stereo, "IEF2", "IEA2"}};
  for (std::size_t i = 0; i < 2; ++i)
  {
    SCOPED_TRACE("component " + std::to_string(i));
    const auto& component = effect.components[i];
    // Compared as a whole vector, so the module must register exactly these properties, with these
    // values, in exactly this order.
    const std::vector<std::pair<AAX_EProperty, AAX_CPropertyValue>> properties{
        {AAX_eProperty_LatencyContribution, 0},
        {AAX_eProperty_InputStemFormat, expected[i].stem},
        {AAX_eProperty_OutputStemFormat, expected[i].stem},
        {AAX_eProperty_CanBypass, 1},
        {AAX_eProperty_HostDefined300, 1},
        {AAX_eProperty_UsesTransport, 1},
        {AAX_eProperty_ManufacturerID, static_cast<AAX_CPropertyValue>(AAX_FourCC("Tarw"))},
        {AAX_eProperty_ProductID, static_cast<AAX_CPropertyValue>(AAX_FourCC("VLM1"))},
        {AAX_eProperty_PlugInID_Native,
         static_cast<AAX_CPropertyValue>(AAX_FourCC(expected[i].native))},
        {AAX_eProperty_PlugInID_AudioSuite,
         static_cast<AAX_CPropertyValue>(AAX_FourCC(expected[i].offline))}};
    EXPECT_EQ(component.properties, properties);
    EXPECT_EQ(component.InputChannelCount(), expected[i].channels);
    ASSERT_EQ(component.midiNodes.size(), 1u);
    EXPECT_EQ(component.midiNodes[0].kind, AAX_eMIDINodeType_Transport);
    EXPECT_EQ(component.midiNodes[0].name, "Transport");
    EXPECT_EQ(component.midiNodes[0].channelMask, 0xFFFFu);
    EXPECT_EQ(component.processProcCount, 1);
    // Lookup by channel count must return the very component at this index, while a count of 3
    // below matches none and gives nullptr.
    EXPECT_EQ(effect.ComponentForChannels(expected[i].channels), &component);
  }
  EXPECT_EQ(effect.ComponentForChannels(3), nullptr);
  // Registration must not have raised any assertion report through the host's services.
  EXPECT_TRUE(module.Services().AssertReports().empty());
}

TEST(HostAgainstModule, ParametersAreListedAndSetInTheirOwnUnitsThroughTheHostRoad)
{
  PluginModule module(kModulePath);
  module.Register();
  PluginInstance instance(module, 44100.0);

  std::vector<std::string> names;
  for (const HostParameter& parameter : instance.Parameters())
    names.push_back(parameter.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"Gain", "High Boost", "High Atten", "Low Boost", "Low Atten",
                                      "Atten", "Oversampling", "Bypass", "Master Bypass"}));
  // Identifiers run "1" to "8" in list order; the ninth entry, Master Bypass, is not checked.
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(instance.Parameters()[static_cast<std::size_t>(i)].id, std::to_string(i + 1));

  const HostParameter& gain = Param(instance, "Gain");
  // Eleven steps over 0 to 10 make whole-number steps, which is why 3.4 below lands on 3.
  EXPECT_EQ(gain.steps, 11);
  EXPECT_EQ(gain.minimum, 0.0);
  EXPECT_EQ(gain.maximum, 10.0);
  const HostParameter& atten = Param(instance, "Atten");
  EXPECT_EQ(atten.steps, 0);
  EXPECT_EQ(atten.minimum, -12.0);
  EXPECT_EQ(atten.maximum, 12.0);
  EXPECT_EQ(atten.DefaultValue(), 0.0);
  EXPECT_EQ(Param(instance, "Bypass").DefaultValue(), 1.0);

  // On -12 to 12, -6 normalises to (-6 + 12) / 24 = 0.25, and reading it back in its own units
  // gives -6 again.
  instance.SetParameterValue(atten, -6.0);
  EXPECT_DOUBLE_EQ(instance.ParameterNormalized(atten), 0.25);
  EXPECT_DOUBLE_EQ(instance.ParameterValue(atten), -6.0);
  // A value between steps lands on the nearest step, one outside the range on its end.
  instance.SetParameterValue(gain, 3.4);
  EXPECT_EQ(instance.ParameterValue(gain), 3.0);
  instance.SetParameterValue(atten, 40.0);
  EXPECT_EQ(instance.ParameterValue(atten), 12.0);
}

TEST(HostAgainstModule, TwoInstancesRenderApartTradeStateAndTheModuleUnloadsAfterRelease)
{
  PluginModule module(kModulePath);
  module.Register();
  {
    PluginInstance a(module, 48000.0);
    PluginInstance b(module, 48000.0);
    // While any instance exists the module must refuse to unload.
    EXPECT_NE(module.CanUnloadNow(), AAX_SUCCESS);

    a.SetParameterValue(Param(a, "Gain"), 7.0);
    a.SetParameterValue(Param(a, "High Boost"), 3.5);
    a.SetParameterValue(Param(a, "Oversampling"), 1.0);
    // Both instances get the same tone and block size, so any difference in output comes only from
    // a's changed settings.
    const auto outA = RenderToneBlock(a);
    const auto outB = RenderToneBlock(b);
    EXPECT_NE(outA, outB) << "the settings of one instance reached the other";
    // Each controller received exactly one latency report, and a's differs from b's after a's
    // parameter changes.
    EXPECT_EQ(a.Controller().LatencyReports(), std::vector<std::int32_t>{80});
    EXPECT_EQ(b.Controller().LatencyReports(), std::vector<std::int32_t>{16});

    const AAX_CTypeID id = a.ChunkID();
    EXPECT_EQ(id, AAX_FourCC("VLM1"));
    const std::vector<std::uint8_t> chunk = a.GetChunk(id);
    EXPECT_EQ(chunk.size(), 76u);
    // b's state differs from a's before the transfer and matches after it, and reading b back
    // gives the same bytes.
    EXPECT_FALSE(b.CompareChunk(id, chunk));
    ASSERT_EQ(b.SetChunk(id, chunk), AAX_SUCCESS);
    EXPECT_EQ(b.GetChunk(id), chunk);
    EXPECT_TRUE(b.CompareChunk(id, chunk));
    EXPECT_EQ(b.ParameterValue(Param(b, "Gain")), 7.0);
    EXPECT_DOUBLE_EQ(b.ParameterValue(Param(b, "High Boost")), 3.5);

    // The restore tells the host of every parameter's value, which the host sends back.
    const auto posted = b.Controller().TakePostedValues();
    // Exactly eight values are posted, in identifier order, while a, whose values were only set
    // directly, posts none.
    ASSERT_EQ(posted.size(), 8u);
    for (std::size_t i = 0; i < posted.size(); ++i)
      EXPECT_EQ(posted[i].id, std::to_string(i + 1));
    EXPECT_TRUE(a.Controller().TakePostedValues().empty());
  }
  // Leaving the block destroyed both instances, so the module may unload now, and Unload must
  // really release the library.
  EXPECT_EQ(module.CanUnloadNow(), AAX_SUCCESS);
  module.Unload();
  EXPECT_FALSE(IsLibraryLoaded(kModulePath));
}

// The factory's lock lives in the module: created by the first creation, deleted when the module
// unloads. The counters belong to the shared Windows stand-in, which outlives the module.
TEST(HostAgainstModule, UnloadingAfterCreationsDeletesTheFactoryLockOnce)
{
  // Only differences from these readings are checked, since the counters accumulate across every
  // test in the process.
  const long initialisedBefore = win32::CriticalSectionsInitialised();
  const long deletedBefore = win32::CriticalSectionsDeleted();
  {
    PluginModule module(kModulePath);
    module.Register();
    // The first two at the same time from two threads, then one more.
    std::vector<std::thread> threads;
    // Each instance is destroyed when its lambda returns, so the race is only between the two
    // creations.
    for (int t = 0; t < 2; ++t)
      threads.emplace_back([&module] { PluginInstance instance(module, 48000.0); });
    for (std::thread& thread : threads)
      thread.join();
    {
      PluginInstance third(module, 48000.0);
    }
    // Three creations, two of them concurrent, initialise the lock only once, and nothing is
    // deleted while the module stays loaded.
    EXPECT_EQ(win32::CriticalSectionsInitialised() - initialisedBefore, 1);
    EXPECT_EQ(win32::CriticalSectionsDeleted() - deletedBefore, 0);
  }
  // Destroying module at the end of the block unloads the library without an explicit Unload, and
  // that deletes the lock exactly once.
  EXPECT_FALSE(IsLibraryLoaded(kModulePath));
  EXPECT_EQ(win32::CriticalSectionsDeleted() - deletedBefore, 1);
}

TEST(HostAgainstModule, AModuleThatCreatedNothingDeletesNothing)
{
  const long initialisedBefore = win32::CriticalSectionsInitialised();
  const long deletedBefore = win32::CriticalSectionsDeleted();
  {
    PluginModule module(kModulePath);
    module.Register();
  }
  EXPECT_FALSE(IsLibraryLoaded(kModulePath));
  // Registration alone initialises no lock, so unloading has none to delete.
  EXPECT_EQ(win32::CriticalSectionsInitialised() - initialisedBefore, 0);
  EXPECT_EQ(win32::CriticalSectionsDeleted() - deletedBefore, 0);
}
} // namespace
