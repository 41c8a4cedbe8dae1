/*
 * Builds the editor's Win32 graphics context. BuildEditorGraphics passes the configured size and
 * frame rate, with a draw scale of one, to BuildGraphics. BuildGraphics attaches the module handle
 * and the DPI callback and returns the new context.
 */
#include "editor/BuildEditorGraphics.h"

#include "editor/GetWindowDpiScale.h"
#include "config/ModuleEntry.h"
#include "config/VelmoConfig.h"

#include "IGraphicsWin.h"

namespace
{
constexpr float kInitialDrawScale = 1.f;
} // namespace

iplug::igraphics::IGraphics* BuildGraphics(iplug::igraphics::IGEditorDelegate& dlg, int width,
                                           int height, int fps, float scale)
{
  auto* graphics = new iplug::igraphics::IGraphicsWin(dlg, width, height, fps, scale);
  graphics->SetWinModuleHandle(gModuleHandle);
  // The window layer calls this for the window, so the drawing follows that window's display DPI.
  graphics->SetWindowScaleFunc(GetWindowDpiScale);
  return graphics;
}

iplug::igraphics::IGraphics* BuildEditorGraphics(iplug::igraphics::IGEditorDelegate& plugin)
{
  return BuildGraphics(plugin, PLUG_WIDTH, PLUG_HEIGHT, PLUG_FPS, kInitialDrawScale);
}
