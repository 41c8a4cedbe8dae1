// The host tears an insert down in an order of its choosing: the editor object's uninitialise
// and release and the processing object's release may come in any order, with the view open or
// closed. No order may reach a destroyed object (the ASan build reports it) or leave a window.
// Every build sees that neither object keeps a pointer to the other once that one let go of it
// or went.
#include "tests/common/RecordingVelmo.h"

#include "AAX_CEffectGUI_IPLUG.h"
#include "AAX_IEffectGUI.h"
#include "CACFUnknown.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

namespace
{
enum class Step
{
  CloseView,   // the host's view goes: SetViewContainer(nullptr)
  OpenView,    // the host offers its view again
  AskSize,     // GetViewSize
  UninitGUI,   // the editor object's Uninitialize
  ReleaseGUI,  // the editor object's last Release
  ReleasePlug, // the processing object's last Release
};

const char* NameOf(Step step)
{
  switch (step)
  {
  case Step::CloseView:
    return "CloseView";
  case Step::OpenView:
    return "OpenView";
  case Step::AskSize:
    return "AskSize";
  case Step::UninitGUI:
    return "UninitGUI";
  case Step::ReleaseGUI:
    return "ReleaseGUI";
  case Step::ReleasePlug:
    return "ReleasePlug";
  }
  return "";
}

using S = Step;
const std::vector<std::vector<Step>> kOrders = {
    // The usual order, and the one that validation found reaching a freed plug-in.
    {S::UninitGUI, S::ReleaseGUI, S::ReleasePlug},
    {S::UninitGUI, S::ReleasePlug, S::ReleaseGUI},
    // The plug-in first, before the editor object is uninitialised or without that at all.
    {S::ReleasePlug, S::UninitGUI, S::ReleaseGUI},
    {S::ReleasePlug, S::ReleaseGUI},
    {S::ReleaseGUI, S::ReleasePlug},
    // The host keeps talking to the editor object after the plug-in went.
    {S::ReleasePlug, S::AskSize, S::OpenView, S::CloseView, S::UninitGUI, S::ReleaseGUI},
    // The view closed first, in each order.
    {S::CloseView, S::UninitGUI, S::ReleasePlug, S::ReleaseGUI},
    {S::CloseView, S::ReleasePlug, S::UninitGUI, S::ReleaseGUI},
    {S::CloseView, S::ReleasePlug, S::ReleaseGUI},
    {S::CloseView, S::ReleaseGUI, S::ReleasePlug},
};

class EditorTeardownOrder : public ::testing::TestWithParam<std::vector<Step>>
{
};

TEST_P(EditorTeardownOrder, IsSafeAndLeavesNoWindow)
{
  const std::vector<Step>& order = GetParam();
  const HWND parent = CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 1700, 700,
                                      nullptr, nullptr, nullptr, nullptr);
  const int windowsBefore = win32::LiveWindowCount();
  const std::int32_t objectsBefore = CACFUnknown::LiveObjectCount();

  auto* plug = new RecordingVelmo();
  AAX_IEffectGUI* gui = nullptr;
  IACFUnknown* unknown = iplug::AAX_CEffectGUI_IPLUG::Create();
  ASSERT_EQ(unknown->QueryInterface(AAX_IID_EffectGUI, reinterpret_cast<void**>(&gui)),
            AAX_SUCCESS);
  unknown->Release();
  auto* editor = dynamic_cast<iplug::AAX_CEffectGUI_IPLUG*>(gui);
  ASSERT_NE(editor, nullptr);
  ASSERT_EQ(gui->Initialize(static_cast<AAX_IEffectParameters*>(plug)), AAX_SUCCESS);
  ASSERT_EQ(gui->SetViewContainer(parent), AAX_SUCCESS);
  ASSERT_NE(plug->GetUI(), nullptr);
  ASSERT_NE(win32::FirstChildWindow(parent), nullptr);
  // Each holds the other: the editor object the plug-in, the plug-in the editor object as its
  // one observer.
  ASSERT_EQ(editor->GetPlug(), plug);
  ASSERT_EQ(plug->NObservers(), 1);

  for (Step step : order)
  {
    SCOPED_TRACE(NameOf(step));
    std::int32_t w = -1, h = -1;
    switch (step)
    {
    case Step::CloseView:
      EXPECT_EQ(gui->SetViewContainer(nullptr), AAX_SUCCESS);
      break;
    case Step::OpenView:
      EXPECT_EQ(gui->SetViewContainer(parent), AAX_SUCCESS);
      break;
    case Step::AskSize:
      EXPECT_EQ(gui->GetViewSize(&w, &h), AAX_SUCCESS);
      EXPECT_EQ(w, 0) << "nothing to show without the plug-in";
      EXPECT_EQ(h, 0);
      break;
    case Step::UninitGUI:
      EXPECT_EQ(gui->Uninitialize(), AAX_SUCCESS);
      EXPECT_EQ(editor->GetPlug(), nullptr) << "the editor object let go of the plug-in";
      if (plug)
      {
        EXPECT_EQ(plug->GetUI(), nullptr);
        EXPECT_EQ(plug->NObservers(), 0) << "the plug-in holds no pointer to the editor object";
      }
      break;
    case Step::ReleaseGUI:
      gui->Release();
      gui = nullptr;
      editor = nullptr;
      if (plug)
      {
        EXPECT_EQ(plug->GetUI(), nullptr);
        EXPECT_EQ(plug->NObservers(), 0) << "the plug-in holds no pointer to the editor object";
      }
      break;
    case Step::ReleasePlug:
      plug->Release();
      plug = nullptr;
      break;
    }
    // Once the plug-in went, nothing the host does with the editor object brings it back.
    if (editor && !plug)
    {
      EXPECT_EQ(editor->GetPlug(), nullptr) << "the editor object forgot the destroyed plug-in";
    }
    if (step != Step::OpenView)
    {
      EXPECT_EQ(win32::FirstChildWindow(parent), nullptr) << "the editor's window is closed";
    }
  }
  EXPECT_EQ(gui, nullptr);
  EXPECT_EQ(plug, nullptr);
  EXPECT_EQ(win32::LiveWindowCount(), windowsBefore);
  EXPECT_EQ(CACFUnknown::LiveObjectCount(), objectsBefore) << "both objects are gone";
  DestroyWindow(parent);
}

INSTANTIATE_TEST_SUITE_P(ReleaseOrders, EditorTeardownOrder, ::testing::ValuesIn(kOrders),
                         [](const ::testing::TestParamInfo<std::vector<Step>>& info)
                         {
                           std::string name;
                           for (Step step : info.param)
                             name += std::string(name.empty() ? "" : "_") + NameOf(step);
                           return name;
                         });
} // namespace
