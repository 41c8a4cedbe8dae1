/*
 * Shows a control's parameter value in the editor's shared bubble. Both public actions call one
 * helper. The helper reads the parameter's display text with its label and anchors the bubble at
 * the control's top centre or at the middle of its right edge.
 */
#include "editor/ShowCompactBubble.h"

#include "IGraphics.h"
#include "IParam.h"

#include <string>

namespace
{
using iplug::igraphics::EDirection;
using iplug::igraphics::IControl;
using iplug::igraphics::IRECT;

const IRECT kMinimumContentBounds(0.f, 0.f, 50.f, 20.f);

void ShowCompactBubble(IControl* caller, bool above)
{
  // A null caller, or a control bound to no parameter, returns before anything is shown.
  const iplug::IParam* param = caller ? caller->GetParam() : nullptr;
  if (!param) return;
  const IRECT bounds = caller->GetRECT();
  std::string text;
  param->GetDisplayWithLabel(text, true);
  if (above)
    caller->GetUI()->ShowBubbleControl(caller, (bounds.L + bounds.R) * 0.5f, bounds.T, text.c_str(),
                                       EDirection::Vertical, kMinimumContentBounds);
  else
    caller->GetUI()->ShowBubbleControl(caller, bounds.R, (bounds.T + bounds.B) * 0.5f, text.c_str(),
                                       EDirection::Horizontal, kMinimumContentBounds);
}
} // namespace

void ShowCompactBubbleAbove(IControl* caller)
{
  ShowCompactBubble(caller, true);
}

void ShowCompactBubbleRight(IControl* caller)
{
  ShowCompactBubble(caller, false);
}
