// The panel the layout builds: its controls, their bounds and artwork, the resizer, and what
// happens when artwork is missing.
#include "EditorFixture.h"

#include "editor/BuildEditorGraphics.h"
#include "editor/LayoutEditor.h"
#include "config/ModuleEntry.h"

#include "IBKnobControl.h"
#include "IBSwitchControl.h"
#include "IBitmapControl.h"

#include <string>

using namespace iplug::igraphics;

namespace
{
// Selects which control class a table row must be.
enum class Kind
{
  Background,
  Knob,
  Switch
};

// One row of the panel: paramIdx is -1 for the background, name is the bitmap's logical name and
// resource the stored double-size one, frames are stacked vertically, bounds are logical and equal
// one frame's size, and showsBubble tells whether the control has an action function.
struct ExpectedControl
{
  int paramIdx;
  Kind kind;
  const char* name;
  int frames;
  IRECT bounds;
  const char* resource;
  bool showsBubble;
};

// Rows are in the order the layout adds controls, background first, and the five knobs share
// HLO.png at 51 frames.
const ExpectedControl kPanel[] = {
    {-1, Kind::Background, "BG.png", 1, {0, 0, 793, 295}, "BG@2x.png", false},
    {kGain, Kind::Knob, "GAIN.png", 11, {374, 79, 506, 211}, "GAIN@2x.png", true},
    {kHighBoost, Kind::Knob, "HLO.png", 51, {43, 34, 132, 123}, "HLO@2x.png", true},
    {kHighAtten, Kind::Knob, "HLO.png", 51, {220, 34, 309, 123}, "HLO@2x.png", true},
    {kLowBoost, Kind::Knob, "HLO.png", 51, {43, 175, 132, 264}, "HLO@2x.png", true},
    {kLowAtten, Kind::Knob, "HLO.png", 51, {220, 175, 309, 264}, "HLO@2x.png", true},
    {kAtten, Kind::Knob, "HLO.png", 51, {529, 175, 618, 264}, "HLO@2x.png", true},
    {kOversampling, Kind::Switch, "OVER.png", 2, {651, 208, 779, 224}, "OVER@2x.png", true},
    {kBypass, Kind::Switch, "BYPASS.png", 2, {684, 37, 745, 170}, "BYPASS@2x.png", false},
};

// Any control built on IBitmapBase yields its bitmap; any other gives null, which fails the check
// in ExpectPanel.
const IBitmap* BitmapOf(const IControl* control)
{
  if (const auto* b = dynamic_cast<const IBitmapBase*>(control)) return &b->GetBitmap();
  return nullptr;
}

// Checks the whole panel against the table; a failure names the row.
void ExpectPanel(const IGraphics& ui)
{
  // Nine controls, with the corner resizer and exactly one bubble control counted separately from
  // them.
  ASSERT_EQ(ui.NControls(), 9);
  ASSERT_NE(ui.GetCornerResizer(), nullptr);
  EXPECT_EQ(ui.NBubbleControls(), 1);
  for (int i = 0; i < 9; ++i)
  {
    SCOPED_TRACE(kPanel[i].name + std::string(" at position ") + std::to_string(i));
    const IControl* control = ui.GetControl(i);
    const ExpectedControl& e = kPanel[i];
    EXPECT_EQ(control->GetParamIdx(), e.paramIdx);
    EXPECT_EQ(control->GetRECT(), e.bounds);
    switch (e.kind)
    {
    case Kind::Background:
      EXPECT_NE(dynamic_cast<const IBitmapControl*>(control), nullptr);
      break;
    case Kind::Knob:
    {
      const auto* knob = dynamic_cast<const IBKnobControl*>(control);
      ASSERT_NE(knob, nullptr);
      // Knobs turn with vertical movement at a gearing of 4.
      EXPECT_EQ(knob->GetDirection(), EDirection::Vertical);
      EXPECT_EQ(knob->GetGearing(), 4.0);
      break;
    }
    case Kind::Switch:
      ASSERT_NE(dynamic_cast<const IBSwitchControl*>(control), nullptr);
      EXPECT_EQ(dynamic_cast<const IBSwitchControl*>(control)->GetNumStates(), 2);
      break;
    }
    // The action function is present exactly on the rows marked showsBubble, tested through its
    // conversion to bool.
    EXPECT_EQ(static_cast<bool>(control->GetActionFunction()), e.showsBubble);
    EXPECT_EQ(control->GetTag(), -1);
    EXPECT_EQ(control->GetGroup(), "");

    const IBitmap* bitmap = BitmapOf(control);
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->GetName(), e.name);
    EXPECT_EQ(bitmap->N(), e.frames);
    EXPECT_FALSE(bitmap->GetFramesAreHorizontal());
    ASSERT_NE(bitmap->GetAPIBitmap(), nullptr);
    // Only the artwork at twice the logical size is stored; it serves every screen scale.
    EXPECT_EQ(bitmap->GetAPIBitmap()->GetResourceName(), e.resource);
    EXPECT_EQ(bitmap->GetAPIBitmap()->GetScale(), 2);
    // Frame size is logical even though the stored image is at scale 2: Gain's bounds 374 to 506
    // give frames 132 wide.
    EXPECT_EQ(bitmap->FW(), static_cast<int>(e.bounds.W()));
    EXPECT_EQ(bitmap->FH(), static_cast<int>(e.bounds.H()));
  }
}
} // namespace

TEST_F(EditorTest, EveryOpeningBuildsTheSamePanelOnANewContext)
{
  // The plugin's factory and layout functions are saved and wrapped so each call is counted while
  // the real panel is still built.
  int contexts = 0, layouts = 0;
  const auto factory = mPlugin.mMakeGraphicsFunc;
  const auto layout = mPlugin.mLayoutFunc;
  mPlugin.mMakeGraphicsFunc = [&]
  {
    ++contexts;
    return factory();
  };
  mPlugin.mLayoutFunc = [&](IGraphics* g)
  {
    ++layouts;
    EXPECT_EQ(g->NControls(), 0) << "the layout starts from an empty context";
    layout(g);
  };

  // Every opening must make one new context and run the layout once on it, so after three openings
  // each count equals the opening number.
  for (int opening = 1; opening <= 3; ++opening)
  {
    SCOPED_TRACE("opening " + std::to_string(opening));
    IGraphicsWin* ui = Open();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->GetDelegate(), &mPlugin);
    ExpectPanel(*ui);
    mPlugin.CloseWindow();
    EXPECT_EQ(mPlugin.GetUI(), nullptr);
    EXPECT_EQ(contexts, opening);
    EXPECT_EQ(layouts, opening);
  }
}

// 96 dpi is screen scale 1, so 144 gives 1.5 and 288 gives 3, past the stored scale of 2.
TEST_F(EditorTest, ArtworkResolvesToTheDoubleSizeResourceAtEveryScreenScale)
{
  const struct
  {
    UINT dpi;
    float screenScale;
  } cases[] = {{96, 1.f}, {144, 1.5f}, {192, 2.f}, {288, 3.f}};
  for (const auto& c : cases)
  {
    SCOPED_TRACE("screen scale " + std::to_string(c.screenScale));
    IGraphicsWin* ui = Open(c.dpi);
    ASSERT_NE(ui, nullptr);
    // Opening uses the whole-number part; a display tick brings the fractional scale, and the
    // panel is built again at it.
    win32::ElapseTime(15);
    ASSERT_EQ(ui->GetScreenScale(), c.screenScale);
    // Clearing the controls and running the layout again at the final scale checks that the
    // fractional and above-2 scales still resolve to the double-size artwork.
    ui->RemoveAllControls();
    LayoutEditor(ui);
    ExpectPanel(*ui);
    mPlugin.CloseWindow();
  }
}

TEST_F(EditorTest, CornerResizerSquareTakesThePointerBeforeTheBackground)
{
  IGraphicsWin* ui = Open();
  const ICornerResizerControl* resizer = ui->GetCornerResizer();
  // An 18-unit square ending one unit inside the 793 x 295 panel: 774 = 793 - 19 and 276 = 295 -
  // 19.
  EXPECT_EQ(resizer->GetRECT(), IRECT(774, 276, 792, 294));

  EXPECT_EQ(ui->GetMouseControl(780.f, 280.f), resizer);
  EXPECT_EQ(ui->GetMouseControl(791.5f, 293.5f), resizer);
  // Points just outside the square fall to the background, control 0.
  EXPECT_EQ(ui->GetMouseControl(773.5f, 280.f), ui->GetControl(0)) << "left of the square";
  EXPECT_EQ(ui->GetMouseControl(792.5f, 294.5f), ui->GetControl(0)) << "the outermost pixel";
  // Controls above the background take the pointer from the top of the list down.
  EXPECT_EQ(ui->GetMouseControl(87.f, 78.f), ControlFor(kHighBoost));
  EXPECT_EQ(ui->GetMouseControl(700.f, 100.f), ControlFor(kBypass));
}

TEST_F(EditorTest, CornerResizerColourFollowsThePointer)
{
  IGraphicsWin* ui = Open();
  const ICornerResizerControl* resizer = ui->GetCornerResizer();
  // At rest the square is drawn with alpha 10; hovering or dragging raises it to 255.
  EXPECT_EQ(resizer->GetCurrentColor(), IColor(10, 0, 0, 0));
  MouseMove(783.f, 285.f);
  EXPECT_EQ(resizer->GetCurrentColor(), IColor(255, 0, 0, 0));
  MouseMove(400.f, 20.f);
  EXPECT_EQ(resizer->GetCurrentColor(), IColor(10, 0, 0, 0));
  MouseDown(783.f, 285.f);
  EXPECT_TRUE(resizer->IsDragging());
  EXPECT_EQ(resizer->GetCurrentColor(), IColor(255, 0, 0, 0));
}

TEST_F(EditorTest, CornerResizerDragChangesOnlyTheDrawScale)
{
  IGraphicsWin* ui = Open();
  // Control pointers kept so that after the resize they can be checked to be the same objects, not
  // a rebuilt panel.
  std::vector<const IControl*> before;
  for (int i = 0; i < ui->NControls(); ++i)
    before.push_back(ui->GetControl(i));

  // The pointer's distance from the top-left corner grows by 1.5 horizontally and 1.6
  // vertically: the smaller ratio wins.
  MouseDown(780.f, 280.f);
  MouseMove(780.f * 1.5f, 280.f * 1.6f, MK_LBUTTON);
  EXPECT_FLOAT_EQ(ui->GetDrawScale(), 1.5f);
  EXPECT_EQ(ui->Width(), 793);
  EXPECT_EQ(ui->Height(), 295);
  // Further movement in the same drag is measured from where the drag began, in the window's
  // units: the logical position times the current draw scale.
  MouseMove(780.f * 1.875f / 1.5f, 280.f * 1.875f / 1.5f, MK_LBUTTON);
  // At scale 1.5 the logical 975 is window pixel 1462.5, and 1462.5 / 780 = 1.875 from the drag's
  // start.
  EXPECT_FLOAT_EQ(ui->GetDrawScale(), 1.875f);
  MouseUp(0, 0);

  RECT client;
  GetClientRect(EditorWindow(), &client);
  // 793 * 1.875 = 1486.875 and 295 * 1.875 = 553.125, truncated to 1486 x 553.
  EXPECT_EQ(client.right, static_cast<int>(793 * 1.875f));
  EXPECT_EQ(client.bottom, static_cast<int>(295 * 1.875f));
  ASSERT_EQ(ui->NControls(), 9);
  for (int i = 0; i < ui->NControls(); ++i)
    EXPECT_EQ(ui->GetControl(i), before[static_cast<size_t>(i)]) << "the layout did not run again";
  // The logical bounds of the controls are untouched by the new scale.
  EXPECT_EQ(ControlFor(kGain)->GetRECT(), IRECT(374, 79, 506, 211));

  // Half to twice the created scale.
  MouseDown(780.f, 280.f);
  // Three times the size asks for scale 3 and is held at 2; then (30, 30) at scale 2 is window
  // pixel 60, a ratio near 0.077 from 780, held at 0.5.
  MouseMove(780.f * 3.f, 280.f * 3.f, MK_LBUTTON);
  EXPECT_EQ(ui->GetDrawScale(), 2.f);
  MouseMove(30.f, 30.f, MK_LBUTTON);
  EXPECT_EQ(ui->GetDrawScale(), 0.5f);
  MouseUp(0, 0);
}

namespace
{
// A module whose resources are the real ones with one image changed: left out or replaced by
// bytes that decode to nothing.
struct AlteredModule
{
  // Copies each entry of the real table, dropping the one whose name matches when removeIt is set
  // and otherwise pointing its data at kGarbage.
  AlteredModule(const char* storedName, bool removeIt)
  {
    static const BYTE kGarbage[] = {0x89, 'P', 'N', 'G', 0, 1, 2, 3, 4, 5, 6, 7};
    const Win32ResourceTable& real = *gModuleHandle->resources;
    for (size_t i = 0; i < real.count; ++i)
    {
      Win32Resource entry = real.entries[i];
      if (std::string(entry.name) == storedName)
      {
        if (removeIt) continue;
        entry.data = kGarbage;
        entry.size = sizeof kGarbage;
      }
      entries.push_back(entry);
    }
    // table points into entries and module into table, so the object must outlive any editor
    // opened with it and must not be copied, or those pointers would refer to the original's
    // storage.
    table = Win32ResourceTable{entries.data(), entries.size()};
    module = HINSTANCE__{"altered", &table};
  }

  std::vector<Win32Resource> entries;
  Win32ResourceTable table{};
  HINSTANCE__ module{};
};
} // namespace

TEST_F(EditorTest, AControlWhoseArtworkIsMissingOrUndecodableIsLeftOut)
{
  const struct
  {
    // Matched against the stored entry name exactly, quotes and upper case included.
    const char* storedName;
    bool remove;
    std::vector<int> expectedParams; // the list in order, -1 for the background
  } cases[] = {
      {"\"HLO@2X.PNG\"", true, {-1, kGain, kOversampling, kBypass}},
      {"\"HLO@2X.PNG\"", false, {-1, kGain, kOversampling, kBypass}},
      {"\"BG@2X.PNG\"",
       true,
       {kGain, kHighBoost, kHighAtten, kLowBoost, kLowAtten, kAtten, kOversampling, kBypass}},
      {"\"BYPASS@2X.PNG\"",
       false,
       {-1, kGain, kHighBoost, kHighAtten, kLowBoost, kLowAtten, kAtten, kOversampling}},
  };
  for (const auto& c : cases)
  {
    SCOPED_TRACE(std::string(c.storedName) + (c.remove ? " missing" : " undecodable"));
    AlteredModule altered(c.storedName, c.remove);
    // The factory builds the usual context, then points its module handle at the altered table, so
    // artwork loads from it; altered lives for this loop pass only.
    mPlugin.mMakeGraphicsFunc = [&]
    {
      IGraphics* g = BuildEditorGraphics(mPlugin);
      static_cast<IGraphicsWin*>(g)->SetWinModuleHandle(&altered.module);
      return g;
    };
    IGraphicsWin* ui = Open();
    ASSERT_NE(ui, nullptr);
    std::vector<int> params;
    for (int i = 0; i < ui->NControls(); ++i)
      params.push_back(ui->GetControl(i)->GetParamIdx());
    // A failed image removes every control that draws it and keeps the rest in order: HLO takes
    // all five knobs, BG the background and BYPASS the bypass switch.
    EXPECT_EQ(params, c.expectedParams);
    if (std::string(c.storedName) == "\"HLO@2X.PNG\"")
    {
      // Loading the broken artwork directly gives an invalid bitmap with no frames and zero size.
      const IBitmap empty = ui->LoadBitmap("HLO.png", 51);
      EXPECT_FALSE(empty.IsValid());
      EXPECT_EQ(empty.N(), 0);
      EXPECT_EQ(empty.FW(), 0);
      EXPECT_EQ(empty.FH(), 0);
    }
    EXPECT_FALSE(ui->CapturePixels().empty()) << "the rest still draws";
    mPlugin.CloseWindow();
  }
}
