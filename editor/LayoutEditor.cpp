/*
 * Builds the editor's panel in one pass over a fixed control table. Global graphics settings are
 * applied first. Then one bitmap control is created for each table row, bound to that row's
 * parameter and attached in table order.
 */
#include "editor/LayoutEditor.h"

#include "editor/ShowCompactBubble.h"
#include "config/PanelLayout.h"

#include "IBKnobControl.h"
#include "IBSwitchControl.h"
#include "IGraphics.h"

namespace
{
using namespace iplug::igraphics;
namespace panel = velmo::panel;

constexpr float kResizerSize = 20.f;
constexpr double kKnobGearing = 4.0;
} // namespace

void LayoutEditor(IGraphics* graphics)
{
  // Scale mode resizes by scaling the whole drawing instead of laying it out again, and the grab
  // area in the corner is 20 pixels.
  graphics->AttachCornerResizer(EUIResizerMode::Scale, false, COLOR_TRANSLUCENT, COLOR_BLACK,
                                COLOR_BLACK, kResizerSize);
  graphics->AttachBackground(panel::kBackgroundBitmap);
  graphics->EnableMouseOver(true);
  graphics->EnableMultiTouch(graphics->PlatformSupportsMultiTouch());
  graphics->AttachBubbleControl(DEFAULT_TEXT);
  graphics->LoadFont("Roboto-Regular", "Roboto-Regular.ttf");

  for (const panel::Control& row : panel::kControls)
  {
    // The frame count splits the strip into that many states, which are stacked vertically because
    // the horizontal flag is false.
    const IBitmap bitmap = graphics->LoadBitmap(row.strip.bitmap, row.strip.frames, false, 0);
    // Without its artwork a control has no frame to lay out.
    if (!bitmap.IsValid()) continue;
    IControl* control = nullptr;
    if (row.kind == panel::ControlKind::Knob)
      control =
          new IBKnobControl(row.x, row.y, bitmap, row.paramIdx, EDirection::Vertical, kKnobGearing);
    else
      control = new IBSwitchControl(row.x, row.y, bitmap, row.paramIdx);
    graphics->AttachControl(control, kNoTag, "");
    // Only the rows marked for it get the bubble action.
    if (row.showsBubble) control->SetActionFunction(ShowCompactBubbleAbove);
  }
}
