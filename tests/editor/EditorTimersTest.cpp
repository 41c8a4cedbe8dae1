// The editor window's timers and class, by their values: parameter values reach the controls
// every 20 ms, the display ticks every 15 ms, and the windows belong to "IPlugWndClass".
#include "EditorFixture.h"

#include "config/ModuleEntry.h"

using namespace iplug::igraphics;

TEST_F(EditorTest, QueuedHostValuesReachTheControlsEveryTwentyMilliseconds)
{
  Open();
  const IControl* knob = ControlFor(kHighAtten);
  double shown = 0.0;
  for (const double value : {0.7, 0.3, 0.55})
  {
    SCOPED_TRACE(value);
    mPlugin.SetParameterValueFromHost(kHighAtten, value);
    win32::ElapseTime(19);
    EXPECT_DOUBLE_EQ(knob->GetValue(), shown) << "a millisecond before the timer";
    win32::ElapseTime(1);
    EXPECT_DOUBLE_EQ(knob->GetValue(), value) << "on the timer";
    shown = value;
  }
}

TEST_F(EditorTest, DisplayTicksComeEveryFifteenMilliseconds)
{
  // The display tick is where a changed display scale is taken up.
  IGraphicsWin* ui = Open(144);
  ASSERT_EQ(ui->GetScreenScale(), 1.f);
  const struct
  {
    UINT dpi;
    float scale;
  } changes[] = {{144, 1.5f}, {192, 2.f}, {120, 1.25f}};
  float shown = 1.f;
  for (const auto& c : changes)
  {
    SCOPED_TRACE(std::to_string(c.dpi) + " dpi");
    win32::SetWindowDpi(mParent, c.dpi);
    win32::ElapseTime(14);
    EXPECT_EQ(ui->GetScreenScale(), shown) << "a millisecond before the tick";
    win32::ElapseTime(1);
    EXPECT_EQ(ui->GetScreenScale(), c.scale) << "on the tick";
    shown = c.scale;
  }
}

TEST_F(EditorTest, EditorWindowsBelongToTheIPlugWindowClassOfTheModule)
{
  EXPECT_FALSE(win32::IsWindowClassRegistered("IPlugWndClass"));
  Open();
  EXPECT_TRUE(win32::IsWindowClassRegistered("IPlugWndClass"));
  WNDCLASSA wndClass{};
  ASSERT_TRUE(GetClassInfoA(gModuleHandle, "IPlugWndClass", &wndClass));
  EXPECT_STREQ(wndClass.lpszClassName, "IPlugWndClass");
  EXPECT_EQ(wndClass.hInstance, gModuleHandle);
  mPlugin.CloseWindow();
  EXPECT_FALSE(win32::IsWindowClassRegistered("IPlugWndClass"));
}
