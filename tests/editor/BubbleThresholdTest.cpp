// Where the bubble flips, tried on the layout's own controls a pixel either side of the edge:
// above a control unless its top would pass the area's top, right of a control unless its right
// edge would pass the area's right edge less the 10-pixel margin. A short text makes a bubble
// of 70 x 28 (content 50 x 20, margins 10 and 4).
#include "EditorFixture.h"

#include "editor/ShowCompactBubble.h"

#include <cmath>
#include <string>

using namespace iplug::igraphics;

TEST_F(EditorTest, BubbleAboveFlipsBelowOnlyWhenItsTopWouldPassTheAreasTop)
{
  const struct
  {
    const char* name;
    int paramIdx;
    float areaTop; // -1: the whole editor
    IRECT expected;
  } cases[] = {
      // The top-row knobs leave 6 pixels above a bubble in the editor as laid out.
      {"High Boost, whole editor", kHighBoost, -1.f, {52.5f, 6.f, 122.5f, 34.f}},
      {"High Atten, whole editor", kHighAtten, -1.f, {229.5f, 6.f, 299.5f, 34.f}},
      {"High Boost, top exactly at the edge", kHighBoost, 6.f, {52.5f, 6.f, 122.5f, 34.f}},
      {"High Boost, a pixel above the edge", kHighBoost, 7.f, {52.5f, 123.f, 122.5f, 151.f}},
      {"High Boost, half a pixel above", kHighBoost, 6.5f, {52.5f, 123.f, 122.5f, 151.f}},
      {"Gain, top exactly at the edge", kGain, 51.f, {405.f, 51.f, 475.f, 79.f}},
      {"Gain, a pixel above the edge", kGain, 52.f, {405.f, 211.f, 475.f, 239.f}},
      {"Low Boost, top exactly at the edge", kLowBoost, 147.f, {52.5f, 147.f, 122.5f, 175.f}},
      {"Low Boost, a pixel above the edge", kLowBoost, 148.f, {52.5f, 264.f, 122.5f, 292.f}},
  };
  IGraphicsWin* ui = Open();
  IBubbleControl* bubble = ui->GetBubbleControl(0);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    bubble->SetMaxBounds(c.areaTop < 0.f ? IRECT() : IRECT(0.f, c.areaTop, 793.f, 295.f));
    mPlugin.GetParam(c.paramIdx)->Set(1.0);
    ShowCompactBubbleAbove(ControlFor(c.paramIdx));
    ASSERT_FALSE(bubble->IsHidden());
    EXPECT_EQ(bubble->GetRECT(), c.expected);
  }
}

TEST_F(EditorTest, BubbleAboveAControlMovedToTheEditorsTopFlipsAtItsEdge)
{
  // The High Boost knob moved up so that its bubble's top lands on the editor's top edge, then
  // a pixel further.
  const struct
  {
    float top;
    IRECT expected;
  } cases[] = {
      {28.f, {52.5f, 0.f, 122.5f, 28.f}},
      {27.f, {52.5f, 116.f, 122.5f, 144.f}},
  };
  Open();
  IControl* knob = ControlFor(kHighBoost);
  for (const auto& c : cases)
  {
    SCOPED_TRACE("top " + std::to_string(c.top));
    knob->SetRECT(IRECT(43.f, c.top, 132.f, c.top + 89.f));
    ShowCompactBubbleAbove(knob);
    EXPECT_EQ(UI()->GetBubbleControl(0)->GetRECT(), c.expected);
  }
}

TEST_F(EditorTest, BubbleRightFlipsLeftOnlyWhenItWouldPassTheRightEdgeLessTheMargin)
{
  // The editor's width is the area's right edge; the layout's controls stay where they are.
  const struct
  {
    const char* name;
    int paramIdx;
    int editorWidth;
    IRECT expected;
  } cases[] = {
      {"Atten, right edge exactly at the limit", kAtten, 698, {618.f, 205.5f, 688.f, 233.5f}},
      {"Atten, a pixel past the limit", kAtten, 697, {459.f, 205.5f, 529.f, 233.5f}},
      {"Atten, in the editor as laid out", kAtten, 793, {618.f, 205.5f, 688.f, 233.5f}},
      {"Bypass, right edge exactly at the limit", kBypass, 825, {745.f, 89.5f, 815.f, 117.5f}},
      {"Bypass, a pixel past the limit", kBypass, 824, {614.f, 89.5f, 684.f, 117.5f}},
      {"Bypass, in the editor as laid out", kBypass, 793, {614.f, 89.5f, 684.f, 117.5f}},
      {"Gain, right edge exactly at the limit", kGain, 586, {506.f, 131.f, 576.f, 159.f}},
      {"Gain, a pixel past the limit", kGain, 585, {304.f, 131.f, 374.f, 159.f}},
  };
  IGraphicsWin* ui = Open();
  const IBubbleControl* bubble = ui->GetBubbleControl(0);
  for (const auto& c : cases)
  {
    SCOPED_TRACE(c.name);
    ui->Resize(c.editorWidth, 295, 1.f);
    ASSERT_EQ(ui->Width(), c.editorWidth);
    ShowCompactBubbleRight(ControlFor(c.paramIdx));
    ASSERT_FALSE(bubble->IsHidden());
    EXPECT_EQ(bubble->GetRECT(), c.expected);
  }
}

TEST_F(EditorTest, WideBubbleRightOfTheOversamplingSwitchFlipsAtItsOwnWidth)
{
  IGraphicsWin* ui = Open();
  const IBubbleControl* bubble = ui->GetBubbleControl(0);
  mPlugin.GetParam(kOversampling)->Set(0.0);
  IRECT measured;
  ui->MeasureText(bubble->GetTextStyle(), "Oversampling Off", measured);
  ASSERT_GT(measured.W(), 50.f);
  const float width = measured.W() + 20.f;
  // The smallest editor width that keeps the bubble on the right: 779 + width <= W - 10.
  const int fits = static_cast<int>(std::ceil(779.f + width + 10.f));

  ui->Resize(fits, 295, 1.f);
  ShowCompactBubbleRight(ControlFor(kOversampling));
  EXPECT_FLOAT_EQ(bubble->GetRECT().L, 779.f);
  EXPECT_FLOAT_EQ(bubble->GetRECT().R, 779.f + width);

  ui->Resize(fits - 1, 295, 1.f);
  ShowCompactBubbleRight(ControlFor(kOversampling));
  EXPECT_FLOAT_EQ(bubble->GetRECT().R, 651.f);
  EXPECT_FLOAT_EQ(bubble->GetRECT().L, 651.f - width);
  EXPECT_FLOAT_EQ(bubble->GetRECT().MH(), 216.f);
}
