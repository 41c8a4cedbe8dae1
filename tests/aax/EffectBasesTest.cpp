/*
 * Tests two base classes. The parameters base must keep the controller given to Initialize, show
 * it to EffectInit, pass back EffectInit's result and drop the controller on Uninitialize. The GUI
 * base must open and close its view as the parent window changes. InitProbe and ViewProbe override
 * the protected hooks only to record what they see, so each test compares the recorded calls with
 * an expected list.
 */
#include "AAX_CEffectGUI.h"
#include "AAX_CEffectParameters.h"
#include "AAX_IController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
// Answers each controller call it overrides with success and a fixed 44100 Hz rate, so Initialize
// gets a non-null controller without a real host.
class NullController final : public AAX_IController
{
public:
  AAX_Result GetSampleRate(double* sampleRate) const override
  {
    *sampleRate = 44100.0;
    return AAX_SUCCESS;
  }
  AAX_Result SetSignalLatency(std::int32_t) override { return AAX_SUCCESS; }
  AAX_Result PostSetValueRequest(AAX_CParamID, double) override { return AAX_SUCCESS; }
};

class InitProbe final : public AAX_CEffectParameters
{
public:
  AAX_Result initResult = AAX_SUCCESS;
  std::vector<AAX_IController*> controllersSeenByInit;

  AAX_IController* CurrentController() const { return Controller(); }

protected:
  AAX_Result EffectInit() override
  {
    // Records Controller() while EffectInit runs, which shows the controller is stored before the
    // hook is called.
    controllersSeenByInit.push_back(Controller());
    return initResult;
  }
};

TEST(EffectParametersBase, InitializeKeepsTheControllerForEffectInitAndUntilUninitialize)
{
  NullController controller;
  auto* probe = new InitProbe;

  // A null controller fails before EffectInit is reached, as the empty list on the next line
  // checks.
  EXPECT_EQ(probe->Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_TRUE(probe->controllersSeenByInit.empty());

  // Even when EffectInit fails, its result is passed back and the controller stays set until
  // Uninitialize.
  probe->initResult = AAX_ERROR_UNIMPLEMENTED;
  EXPECT_EQ(probe->Initialize(&controller), AAX_ERROR_UNIMPLEMENTED);
  EXPECT_EQ(probe->controllersSeenByInit, std::vector<AAX_IController*>{&controller});
  EXPECT_EQ(probe->CurrentController(), &controller);

  EXPECT_EQ(probe->Uninitialize(), AAX_SUCCESS);
  EXPECT_EQ(probe->CurrentController(), nullptr);
  // The object is ended through its reference count, not with delete.
  probe->Release();
}

class ViewProbe final : public AAX_CEffectGUI
{
public:
  std::vector<std::string> events;

protected:
  void CreateViewContents() override
  {
    events.push_back(GetEffectParameters() ? "contents" : "contents without effect");
  }
  void CreateViewContainer() override { events.push_back("open " + Name(GetViewContainerPtr())); }
  void DeleteViewContainer() override { events.push_back("close " + Name(GetViewContainerPtr())); }

private:
  // The tests pass std::string pointers as parent windows, so the name is read back through the
  // pointer; "-" marks no window.
  std::string Name(void* window) const { return window ? *static_cast<std::string*>(window) : "-"; }
};

TEST(EffectGUIBase, OpensAndClosesTheViewInTheParentWindowItIsGiven)
{
  auto* effect = new AAX_CEffectParameters;
  auto* gui = new ViewProbe;
  std::string first = "first", second = "second";

  EXPECT_EQ(gui->Initialize(nullptr), AAX_ERROR_NULL_OBJECT);
  EXPECT_EQ(gui->Initialize(effect), AAX_SUCCESS);
  gui->SetViewContainer(nullptr); // nothing open: nothing to close
  gui->SetViewContainer(&first);
  gui->SetViewContainer(&second); // a new parent closes the old view first
  gui->SetViewContainer(nullptr);
  gui->SetViewContainer(&first);
  gui->Uninitialize(); // closes what is open

  // Contents are created once, when Initialize gets an effect, before any container opens; each
  // later parent change logs the close of the old view before the open of the new one.
  const std::vector<std::string> expected = {"contents",    "open first",   "close first",
                                             "open second", "close second", "open first",
                                             "close first"};
  EXPECT_EQ(gui->events, expected);
  gui->Release();
  effect->Release();
}
} // namespace
