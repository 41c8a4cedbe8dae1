// What the knobs and switches do with the pointer and the wheel, and how values reach them.
#include "EditorFixture.h"

#include "IBitmapBase.h"

#include <string>

using namespace iplug::igraphics;

namespace
{
// Returns the 1-based frame a bitmap control draws for its current normalised value; callers pass
// only the Gain and Bypass controls, which draw frames from stacked artwork.
int FrameShown(const IControl* control)
{
  const auto* bitmap = dynamic_cast<const IBitmapBase*>(control);
  return bitmap->GetFrameForValue(control->GetValue());
}
} // namespace

// The knobs are 89 logical pixels high, so a 356-pixel drag covers the whole range: High Boost
// goes 0 to 10, 178 pixels gives half, and Atten climbs from -12 to 12. Ctrl or Shift cuts the
// movement to a tenth.
TEST_F(EditorTest, KnobDragSweepsTheRangeOverFourTimesItsHeight)
{
  const struct
  {
    const char* name;
    int paramIdx;
    float dy;
    WPARAM keys;
    double expectedValue;
  } cases[] = {
      {"full sweep up", kHighBoost, -356.f, 0, 10.0},
      {"half sweep", kLowAtten, -178.f, 0, 5.0},
      {"Ctrl: a tenth", kHighBoost, -356.f, MK_CONTROL, 1.0},
      {"Shift: a tenth", kHighAtten, -356.f, MK_SHIFT, 1.0},
      {"beyond the range", kLowBoost, -500.f, 0, 10.0},
      {"Atten from its minimum", kAtten, -356.f, 0, 12.0},
  };
  Open();
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    // Each case starts at the minimum: the parameter is set, the control is given normalised 0,
    // and the notifications are cleared so the last one checked comes from this drag.
    mPlugin.GetParam(c.paramIdx)->Set(mPlugin.GetParam(c.paramIdx)->GetMin());
    mPlugin.SendParameterValueFromDelegate(c.paramIdx, 0.0, true);
    mPlugin.mNotified.clear();
    const auto [x, y] = CentreOf(c.paramIdx);
    Drag(x, y, 0.f, c.dy, c.keys);
    EXPECT_NEAR(mPlugin.GetParam(c.paramIdx)->Value(), c.expectedValue, 1e-9);
    EXPECT_NEAR(ControlFor(c.paramIdx)->GetValue(), mPlugin.GetParam(c.paramIdx)->GetNormalized(),
                1e-12);
    ASSERT_FALSE(mPlugin.mNotified.empty());
    // The drag must report through the UI source, not the host or the delegate.
    EXPECT_EQ(mPlugin.mNotified.back(), std::make_pair(c.paramIdx, iplug::kUI));
  }
  // Downward decreases.
  mPlugin.GetParam(kHighBoost)->Set(10.0);
  mPlugin.SendParameterValueFromDelegate(kHighBoost, 1.0, true);
  const auto [x, y] = CentreOf(kHighBoost);
  // 89 pixels down is a quarter of the sweep: 10 - 2.5 = 7.5.
  Drag(x, y, 0.f, 89.f);
  EXPECT_NEAR(mPlugin.GetParam(kHighBoost)->Value(), 7.5, 1e-9);
}

TEST_F(EditorTest, PointerIsHiddenWhileAKnobIsDragged)
{
  Open();
  // Compared with the cursor display counter at rest, a lower count means the pointer is hidden.
  const int shown = win32::CursorDisplayCount();
  const auto [x, y] = CentreOf(kGain);
  MouseDown(x, y);
  EXPECT_LT(win32::CursorDisplayCount(), 0 + shown);
  MouseMove(x, y - 40.f, MK_LBUTTON);
  EXPECT_LT(win32::CursorDisplayCount(), shown);
  MouseUp(x, y - 40.f);
  EXPECT_EQ(win32::CursorDisplayCount(), shown);
  // A switch leaves it alone.
  const auto [sx, sy] = CentreOf(kBypass);
  MouseDown(sx, sy);
  EXPECT_EQ(win32::CursorDisplayCount(), shown);
  MouseUp(sx, sy);
}

// Gain's 11 steps span 528 pixels (four times its 132-pixel height), so each step is 52.8 pixels
// and 26.4 rounds to the next step.
TEST_F(EditorTest, GainKnobMovesInWholeStepsAndShowsTheFrameAfterItsStep)
{
  const struct
  {
    std::vector<float> moves; // successive pointer offsets of one drag
    double expectedStep;
  } drags[] = {
      {{-26.f}, 0},        // 26 / 528 of the range: below half a step
      {{-27.f}, 1},        // just past half a step
      {{-13.f, -14.f}, 1}, // small movements add up before snapping
      {{-264.f}, 5},       {{-528.f}, 10},
  };
  Open();
  const auto [x, y] = CentreOf(kGain);
  for (const auto& d : drags)
  {
    mPlugin.GetParam(kGain)->Set(0);
    mPlugin.SendParameterValueFromDelegate(kGain, 0.0, true);
    MouseDown(x, y);
    // The offsets add up so each move goes to an absolute position. In the split case, -13 then
    // -27 in total crosses half a step only at the second move.
    float offset = 0.f;
    for (float m : d.moves)
    {
      offset += m;
      MouseMove(x, y + offset, MK_LBUTTON);
    }
    MouseUp(x, y + offset);
    EXPECT_EQ(mPlugin.GetParam(kGain)->Value(), d.expectedStep) << "drag of " << offset;
  }

  for (int step = 0; step <= 10; ++step)
  {
    // Sends the plain step rather than a normalised value. The artwork's frames are 1-based, so
    // step 0 shows frame 1 and step 10 shows frame 11.
    mPlugin.SendParameterValueFromDelegate(kGain, step, false);
    EXPECT_EQ(FrameShown(ControlFor(kGain)), step + 1) << "step " << step;
  }
}

// A notch moves a hundredth of the range. For Atten's 24-unit range, -5 notches give -1.2. Ctrl or
// Shift makes it a thousandth, and Gain always moves one whole step, clamped at 10.
TEST_F(EditorTest, WheelNotchesMoveAHundredthOrOneStep)
{
  const struct
  {
    const char* name;
    int paramIdx;
    double start;
    int notches;
    WPARAM keys;
    double expected;
  } cases[] = {
      {"three notches", kHighBoost, 0.0, 3, 0, 0.3},
      {"fine", kHighBoost, 0.0, 3, MK_CONTROL, 0.03},
      {"fine with Shift", kLowBoost, 5.0, -2, MK_SHIFT, 4.98},
      {"down", kAtten, 0.0, -5, 0, -1.2},
      {"Gain: one step each", kGain, 3.0, 2, 0, 5.0},
      {"Gain down, fine makes no difference", kGain, 3.0, -1, MK_CONTROL, 2.0},
      {"Gain stops at its end", kGain, 9.0, 4, 0, 10.0},
  };
  Open();
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    mPlugin.GetParam(c.paramIdx)->Set(c.start);
    mPlugin.SendParameterValueFromDelegate(c.paramIdx, c.start, false);
    const auto [x, y] = CentreOf(c.paramIdx);
    Wheel(x, y, c.notches, c.keys);
    EXPECT_NEAR(mPlugin.GetParam(c.paramIdx)->Value(), c.expected, 1e-9);
  }
}

// Bypass starts engaged, so the first click turns it off (frame 1) and the second back on (frame
// 2). Oversampling starts off, so three clicks leave it on with factor 2.
TEST_F(EditorTest, SwitchClicksToggleAndOnlyOversamplingShowsTheBubble)
{
  IGraphicsWin* ui = Open();
  const IBubbleControl* bubble = ui->GetBubbleControl(0);
  const auto [bx, by] = CentreOf(kBypass);
  Click(bx, by);
  EXPECT_EQ(mPlugin.GetParam(kBypass)->Value(), 0.0);
  EXPECT_EQ(mPlugin.mEngaged.load(), 0);
  EXPECT_EQ(FrameShown(ControlFor(kBypass)), 1);
  EXPECT_TRUE(bubble->IsHidden());
  Click(bx, by);
  EXPECT_EQ(mPlugin.GetParam(kBypass)->Value(), 1.0);
  EXPECT_EQ(FrameShown(ControlFor(kBypass)), 2);
  EXPECT_TRUE(bubble->IsHidden());

  const auto [ox, oy] = CentreOf(kOversampling);
  const char* const expected[] = {"Oversampling On", "Oversampling Off", "Oversampling On"};
  for (const char* text : expected)
  {
    Click(ox, oy);
    EXPECT_FALSE(bubble->IsHidden());
    EXPECT_EQ(bubble->GetText(), text);
    EXPECT_EQ(bubble->GetCaller(), ControlFor(kOversampling));
  }
  EXPECT_EQ(mPlugin.mOversamplingFactor.load(), 2);
}

TEST_F(EditorTest, HostValuesReachTheControlsOnTheEditorsTimer)
{
  // Set before opening, so the editor must pick it up when it builds its controls.
  mPlugin.SetParameterValueFromHost(kLowBoost, 0.25);
  IGraphicsWin* ui = Open();
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ControlFor(kLowBoost)->GetValue(), 0.25) << "opening shows the current values";
  EXPECT_EQ(ControlFor(kBypass)->GetValue(), 1.0);

  mPlugin.SetParameterValueFromHost(kHighAtten, 0.7);
  mPlugin.SetParameterValueFromHost(kGain, 0.42);
  // Host values set while open are queued; the 20 ms elapse lets the editor's timer deliver them.
  EXPECT_EQ(ControlFor(kHighAtten)->GetValue(), 0.0) << "not before the timer";
  win32::ElapseTime(20);
  EXPECT_DOUBLE_EQ(ControlFor(kHighAtten)->GetValue(), 0.7);
  // Gain stores 0.42 as step 4 (0.4 normalised), which is frame 5.
  EXPECT_DOUBLE_EQ(ControlFor(kGain)->GetValue(), 0.4) << "the stored, stepped value";
  EXPECT_EQ(FrameShown(ControlFor(kGain)), 5);
  // Pushed values run no action.
  EXPECT_TRUE(ui->GetBubbleControl(0)->IsHidden());
}
