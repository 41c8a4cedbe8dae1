#pragma once

#include "plugin/Velmo.h"
#include "tests/common/RecordingVelmo.h"

#include "IGraphicsWin.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cmath>
#include <utility>
#include <vector>

// A host's parent window with a plug-in whose editor opens inside it. Gestures are given in
// logical pixels and sent to the editor's window as the system would, in its pixels.
class EditorTest : public ::testing::Test
{
protected:
  using IGraphicsWin = iplug::igraphics::IGraphicsWin;
  using IControl = iplug::igraphics::IControl;

  void SetUp() override { mParent = MakeParentWindow(); }

  void TearDown() override
  {
    mPlugin.CloseWindow();
    DestroyWindow(mParent);
  }

  static HWND MakeParentWindow()
  {
    return CreateWindowExA(0, "STATIC", "host", WS_OVERLAPPEDWINDOW, 0, 0, 1700, 700, nullptr,
                           nullptr, nullptr, nullptr);
  }

  IGraphicsWin* Open(UINT dpi = USER_DEFAULT_SCREEN_DPI)
  {
    win32::SetWindowDpi(mParent, dpi);
    mPlugin.OpenWindow(mParent);
    return UI();
  }

  IGraphicsWin* UI() const { return dynamic_cast<IGraphicsWin*>(mPlugin.GetUI()); }
  HWND EditorWindow() const { return static_cast<HWND>(UI()->GetWindow()); }

  // The control bound to a parameter.
  IControl* ControlFor(int paramIdx) const
  {
    for (int i = 0; i < UI()->NControls(); ++i)
      if (UI()->GetControl(i)->GetParamIdx() == paramIdx) return UI()->GetControl(i);
    return nullptr;
  }

  LPARAM At(float x, float y) const
  {
    const float scale = UI()->GetDrawScale() * UI()->GetScreenScale();
    return MAKELPARAM(static_cast<int>(std::lround(x * scale)),
                      static_cast<int>(std::lround(y * scale)));
  }

  void MouseDown(float x, float y, WPARAM keys = 0)
  {
    SendMessageA(EditorWindow(), WM_LBUTTONDOWN, keys | MK_LBUTTON, At(x, y));
  }
  void MouseMove(float x, float y, WPARAM keys = 0)
  {
    SendMessageA(EditorWindow(), WM_MOUSEMOVE, keys, At(x, y));
  }
  void MouseUp(float x, float y, WPARAM keys = 0)
  {
    SendMessageA(EditorWindow(), WM_LBUTTONUP, keys, At(x, y));
  }

  void Drag(float x, float y, float dx, float dy, WPARAM keys = 0)
  {
    MouseDown(x, y, keys);
    MouseMove(x + dx, y + dy, keys | MK_LBUTTON);
    MouseUp(x + dx, y + dy, keys);
  }
  void Click(float x, float y)
  {
    MouseDown(x, y);
    MouseUp(x, y);
  }
  void Wheel(float x, float y, int notches, WPARAM keys = 0)
  {
    const float scale = UI()->GetDrawScale() * UI()->GetScreenScale();
    POINT p{static_cast<LONG>(std::lround(x * scale)), static_cast<LONG>(std::lround(y * scale))};
    ClientToScreen(EditorWindow(), &p);
    SendMessageA(EditorWindow(), WM_MOUSEWHEEL, MAKEWPARAM(keys, notches * WHEEL_DELTA),
                 MAKELPARAM(p.x, p.y));
  }

  // A whole-pixel point at the centre of the control bound to a parameter, so that offsets
  // from it arrive unrounded.
  std::pair<float, float> CentreOf(int paramIdx) const
  {
    const auto r = ControlFor(paramIdx)->GetRECT();
    return {std::floor(r.MW()), std::floor(r.MH())};
  }

  RecordingVelmo mPlugin;
  HWND mParent = nullptr;
};
