#include "editor/LayoutEditor.h"

#include "editor/ShowCompactBubble.h"
#include "plugin/config/ParamIndex.h"

#include "IBKnobControl.h"
#include "IBSwitchControl.h"
#include "IGraphics.h"

namespace
{
using namespace iplug::igraphics;

constexpr float kResizerSize = 20.f;
constexpr double kKnobGearing = 4.0;

enum class EKind
{
  Knob,
  Switch
};

struct ControlRow
{
  int paramIdx;
  EKind kind;
  const char* bitmap;
  int frames;
  float x, y;
  bool showsBubble;
};

// Attach order is draw order; the pointer is tested from the last one down.
constexpr ControlRow kControls[] = {
    {kGain, EKind::Knob, "GAIN.png", 11, 374.f, 79.f, true},
    {kHighBoost, EKind::Knob, "HLO.png", 51, 43.f, 34.f, true},
    {kHighAtten, EKind::Knob, "HLO.png", 51, 220.f, 34.f, true},
    {kLowBoost, EKind::Knob, "HLO.png", 51, 43.f, 175.f, true},
    {kLowAtten, EKind::Knob, "HLO.png", 51, 220.f, 175.f, true},
    {kAtten, EKind::Knob, "HLO.png", 51, 529.f, 175.f, true},
    {kOversampling, EKind::Switch, "OVER.png", 2, 651.f, 208.f, true},
    {kBypass, EKind::Switch, "BYPASS.png", 2, 684.f, 37.f, false},
};
} // namespace

void LayoutEditor(IGraphics* graphics)
{
  graphics->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_TRANSLUCENT, COLOR_BLACK,
                                COLOR_BLACK, kResizerSize);
  graphics->AttachBackground("BG.png");
  graphics->EnableMouseOver(true);
  graphics->EnableMultiTouch(graphics->PlatformSupportsMultiTouch());
  graphics->AttachBubbleControl(DEFAULT_TEXT);
  graphics->LoadFont("Roboto-Regular", "Roboto-Regular.ttf");

  for (const ControlRow& row : kControls)
  {
    const IBitmap bitmap = graphics->LoadBitmap(row.bitmap, row.frames, false, 0);
    // Without its artwork a control has no frame to lay out.
    if (!bitmap.IsValid()) continue;
    IControl* control = nullptr;
    if (row.kind == EKind::Knob)
      control =
          new IBKnobControl(row.x, row.y, bitmap, row.paramIdx, EDirection::Vertical, kKnobGearing);
    else
      control = new IBSwitchControl(row.x, row.y, bitmap, row.paramIdx);
    graphics->AttachControl(control, kNoTag, "");
    if (row.showsBubble) control->SetActionFunction(ShowCompactBubbleAbove);
  }
}
