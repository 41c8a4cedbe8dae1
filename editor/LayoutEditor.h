#pragma once

namespace iplug::igraphics
{
class IGraphics;
} // namespace iplug::igraphics

// Fills a new, empty graphics context with the editor's panel: corner resizer, background,
// mouse-over and multi-touch settings, the value bubble, the font, six bitmap knobs and two
// bitmap switches bound to the parameters. Host's user-interface thread, on every opening of
// the editor. A control whose artwork cannot be loaded is left out.
void LayoutEditor(iplug::igraphics::IGraphics* graphics);
