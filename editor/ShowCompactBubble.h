#pragma once

namespace iplug::igraphics
{
class IControl;
} // namespace iplug::igraphics

// Value-bubble actions: show the calling control's parameter value with its label in the
// editor's bubble, with a content area of at least 50 x 20. Run by a control after each change
// the user makes with it (user-interface thread). A control without a parameter shows nothing.

// Centred above the control (below it where there is no room above).
void ShowCompactBubbleAbove(iplug::igraphics::IControl* caller);
// Beside the control's right edge (its left edge where there is no room on the right).
void ShowCompactBubbleRight(iplug::igraphics::IControl* caller);
