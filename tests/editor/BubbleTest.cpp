// The value bubble: its texts, size and placement, and which pointer gets one.
#include "EditorFixture.h"

#include "editor/ShowCompactBubble.h"

#include "IBKnobControl.h"

#include <string>
#include <utility>
#include <vector>

using namespace iplug::igraphics;

// Per parameter the texts its bubble shows: every step of "Gain" and both positions of
// "Oversampling" by their display texts with nothing appended, the knobs as numbers with one
// decimal, "Atten" with its label. ("Bypass" has no bubble.)
TEST_F(EditorTest, BubbleShowsEveryParametersValueWithItsLabel)
{
  const struct
  {
    int paramIdx;
    std::vector<std::pair<double, const char*>> texts;
  } rows[] = {
      {kGain,
       {{0, "20dB"},
        {1, "25dB"},
        {2, "30dB"},
        {3, "35dB"},
        {4, "40dB"},
        {5, "45dB"},
        {6, "50dB"},
        {7, "55dB"},
        {8, "60dB"},
        {9, "65dB"},
        {10, "70dB"}}},
      {kHighBoost, {{7.3, "7.3"}, {0, "0.0"}, {10, "10.0"}}},
      {kHighAtten, {{10, "10.0"}, {0, "0.0"}, {4.5, "4.5"}}},
      {kLowBoost, {{2.5, "2.5"}, {0, "0.0"}, {10, "10.0"}}},
      {kLowAtten, {{0.1, "0.1"}, {0, "0.0"}, {9.9, "9.9"}}},
      {kAtten,
       {{-3.5, "-3.5 dB"}, {0.0, "0.0 dB"}, {-0.0, "0.0 dB"}, {12, "12.0 dB"}, {-12, "-12.0 dB"}}},
      {kOversampling, {{0, "Oversampling Off"}, {1, "Oversampling On"}}},
  };
  IGraphicsWin* ui = Open();
  const IBubbleControl* bubble = ui->GetBubbleControl(0);
  for (const auto& row : rows)
    for (const auto& [value, text] : row.texts)
    {
      mPlugin.GetParam(row.paramIdx)->Set(value);
      ShowCompactBubbleAbove(ControlFor(row.paramIdx));
      EXPECT_EQ(bubble->GetText(), text)
          << mPlugin.GetParam(row.paramIdx)->GetName() << " at " << value;
    }
}

TEST_F(EditorTest, BubbleIsTheLayoutsWhiteRoundedBoxWithTheDefaultText)
{
  IGraphicsWin* ui = Open();
  ASSERT_EQ(ui->NBubbleControls(), 1);
  const IBubbleControl* bubble = ui->GetBubbleControl(0);
  EXPECT_TRUE(bubble->IsHidden());
  EXPECT_TRUE(bubble->GetIgnoreMouse());
  EXPECT_EQ(bubble->GetFillColor(), IColor(255, 255, 255, 255));
  EXPECT_EQ(bubble->GetStrokeColor(), IColor(255, 0, 0, 0));
  EXPECT_EQ(bubble->GetRoundness(), 5.f);
  const IText& style = bubble->GetTextStyle();
  EXPECT_EQ(style.mFont, "Roboto-Regular");
  EXPECT_EQ(style.mSize, 14.f);
  EXPECT_EQ(style.mFGColor, IColor(255, 0, 0, 0));
  EXPECT_EQ(style.mAlign, EAlign::Center);
  EXPECT_EQ(style.mVAlign, EVAlign::Middle);
  EXPECT_EQ(style.mAngle, 0.f);
  EXPECT_EQ(style.mTextEntryBGColor, IColor(255, 255, 255, 255));
  EXPECT_EQ(style.mTextEntryFGColor, IColor(255, 0, 0, 0));
}

TEST_F(EditorTest, BubbleSitsAboveTheControlAndFlipsBelowAtTheTop)
{
  IGraphicsWin* ui = Open();
  const IBubbleControl* bubble = ui->GetBubbleControl(0);

  // A drag on the Gain knob shows its step above it, centred, content at least 50 x 20.
  const auto [x, y] = CentreOf(kGain);
  Drag(x, y, 0.f, -53.f);
  ASSERT_FALSE(bubble->IsHidden());
  EXPECT_EQ(bubble->GetText(), "25dB");
  const IRECT b = bubble->GetRECT();
  EXPECT_FLOAT_EQ(b.B, 79.f);
  EXPECT_FLOAT_EQ(b.MW(), 440.f);
  EXPECT_FLOAT_EQ(bubble->GetContentBounds().W(), 50.f) << "a short text gets the minimum width";
  EXPECT_FLOAT_EQ(bubble->GetContentBounds().H(), 20.f);

  // A wide text widens the content to the text.
  ShowCompactBubbleAbove(ControlFor(kOversampling));
  IRECT measured;
  ui->MeasureText(bubble->GetTextStyle(), "Oversampling Off", measured);
  ASSERT_GT(measured.W(), 50.f);
  EXPECT_FLOAT_EQ(bubble->GetContentBounds().W(), measured.W());
  EXPECT_FLOAT_EQ(bubble->GetRECT().B, 208.f);

  // A control too close to the top gets the bubble below it, top edge at its bottom.
  IBitmap art = ui->LoadBitmap("HLO.png", 51);
  IControl* top = ui->AttachControl(new IBKnobControl(400.f, 10.f, art, kHighBoost));
  ShowCompactBubbleAbove(top);
  EXPECT_FLOAT_EQ(bubble->GetRECT().T, 99.f);
  EXPECT_FLOAT_EQ(bubble->GetRECT().MW(), 444.5f);
}

TEST_F(EditorTest, RightBubbleSitsBesideTheControlAndFlipsLeftAtTheEdge)
{
  IGraphicsWin* ui = Open();
  const IBubbleControl* bubble = ui->GetBubbleControl(0);

  ShowCompactBubbleRight(ControlFor(kHighBoost));
  EXPECT_FLOAT_EQ(bubble->GetRECT().L, 132.f);
  EXPECT_FLOAT_EQ(bubble->GetRECT().MH(), 78.5f);
  EXPECT_FLOAT_EQ(bubble->GetContentBounds().W(), 50.f);
  EXPECT_FLOAT_EQ(bubble->GetContentBounds().H(), 20.f);

  // The Bypass switch ends 48 pixels before the editor's right edge: no room on the right.
  ShowCompactBubbleRight(ControlFor(kBypass));
  EXPECT_FLOAT_EQ(bubble->GetRECT().R, 684.f);
  EXPECT_FLOAT_EQ(bubble->GetRECT().MH(), 103.5f);
  EXPECT_EQ(bubble->GetText(), "1");
}

TEST_F(EditorTest, BubbleStaysWhileHeldAndHidesASecondAfterRelease)
{
  IGraphicsWin* ui = Open();
  const IBubbleControl* bubble = ui->GetBubbleControl(0);
  const auto [x, y] = CentreOf(kAtten);
  MouseDown(x, y);
  MouseMove(x, y - 30.f, MK_LBUTTON);
  win32::ElapseTime(3000);
  EXPECT_FALSE(bubble->IsHidden()) << "held";
  MouseUp(x, y - 30.f);
  win32::ElapseTime(900);
  EXPECT_FALSE(bubble->IsHidden());
  win32::ElapseTime(200);
  EXPECT_TRUE(bubble->IsHidden());

  // Without a pointer holding the control (the wheel) the same time counts from the change.
  Wheel(x, y, 1);
  EXPECT_FALSE(bubble->IsHidden());
  win32::ElapseTime(1100);
  EXPECT_TRUE(bubble->IsHidden());
}

class MultiTouchEditorTest : public EditorTest
{
protected:
  void SetUp() override
  {
    win32::SetSystemMetric(SM_DIGITIZER, NID_READY | NID_MULTI_INPUT);
    EditorTest::SetUp();
  }
  void TearDown() override
  {
    EditorTest::TearDown();
    win32::SetSystemMetric(SM_DIGITIZER, 0);
  }
};

TEST_F(MultiTouchEditorTest, OnlyAControlHeldByExactlyOnePointerShowsTheBubble)
{
  IGraphicsWin* ui = Open();
  ASSERT_TRUE(ui->MultiTouchEnabled());
  EXPECT_TRUE(win32::IsTouchWindow(EditorWindow()));
  const IBubbleControl* bubble = ui->GetBubbleControl(0);

  const auto [x, y] = CentreOf(kLowAtten);
  Wheel(x, y, 2);
  EXPECT_NEAR(mPlugin.GetParam(kLowAtten)->Value(), 0.2, 1e-9);
  EXPECT_TRUE(bubble->IsHidden()) << "no pointer holds the control";

  Drag(x, y, 0.f, -20.f);
  EXPECT_FALSE(bubble->IsHidden());
  win32::ElapseTime(1100);
  ASSERT_TRUE(bubble->IsHidden());

  // Two touches on one knob: no bubble; a touch on another knob: a bubble for that touch.
  IMouseMod first, second;
  first.touchID = 7;
  second.touchID = 8;
  ui->OnMouseDown(x, y, first);
  ui->OnMouseDown(x, y, second);
  ui->OnMouseDrag(x, y - 10.f, 0.f, -10.f, first);
  EXPECT_TRUE(bubble->IsHidden());
  ui->OnMouseUp(x, y, first);
  ui->OnMouseUp(x, y, second);

  const auto [gx, gy] = CentreOf(kGain);
  ui->OnMouseDown(gx, gy, second);
  ui->OnMouseDrag(gx, gy - 60.f, 0.f, -60.f, second);
  EXPECT_FALSE(bubble->IsHidden());
  EXPECT_EQ(bubble->GetTouchID(), 8u);
  EXPECT_EQ(bubble->GetCaller(), ControlFor(kGain));
  ui->OnMouseUp(gx, gy, second);
}

TEST_F(EditorTest, WithoutADigitizerMultiTouchStaysOff)
{
  IGraphicsWin* ui = Open();
  EXPECT_FALSE(ui->MultiTouchEnabled());
  EXPECT_FALSE(win32::IsTouchWindow(EditorWindow()));
  EXPECT_TRUE(ui->MouseOverEnabled());
  // The wheel shows the bubble then.
  const auto [x, y] = CentreOf(kHighAtten);
  Wheel(x, y, 1);
  EXPECT_FALSE(ui->GetBubbleControl(0)->IsHidden());
  EXPECT_EQ(ui->GetBubbleControl(0)->GetText(), "0.1");
}
