#pragma once

namespace iplug::igraphics
{
class IGraphics;
class IGEditorDelegate;
} // namespace iplug::igraphics

// The editor's graphics factory: a new Win32 graphics context of 793 x 295 logical pixels at
// 60 frames per second and draw scale 1, whose editor delegate is the plug-in and whose module
// handle is this module's. The context's window learns its display scale from
// GetWindowDpiScale. The caller owns the result. Host's user-interface thread, when the
// editor opens.
iplug::igraphics::IGraphics* BuildEditorGraphics(iplug::igraphics::IGEditorDelegate& plugin);

// The same with all five values given.
iplug::igraphics::IGraphics* BuildGraphics(iplug::igraphics::IGEditorDelegate& dlg, int width,
                                           int height, int fps, float scale);
