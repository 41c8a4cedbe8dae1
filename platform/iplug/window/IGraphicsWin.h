#pragma once

#include "IGraphicsNanoVG.h"

#include <windows.h>

#include <vector>

struct osmesa_context;

namespace iplug
{
namespace igraphics
{
// The editor's window: a child of the host's parent window whose client area is an offscreen
// OpenGL 2 surface (OSMesa) of the window's pixel size. Pointer input arrives as window
// messages; a 15 ms window timer drives the display ticks (the check of the display scale,
// timed behaviour and redrawing), a 20 ms timer pushes queued parameter values to the controls.
// After each redraw the window presents its pixels as its surface. User-interface thread only.
class IGraphicsWin : public IGraphicsNanoVG
{
public:
  static constexpr const char* kWndClassName = "IPlugWndClass";
  static constexpr UINT_PTR kDisplayTimerID = 2;
  static constexpr UINT kDisplayTimerMs = 15;
  static constexpr UINT_PTR kParamTimerID = 3;
  static constexpr UINT kParamTimerMs = 20;

  IGraphicsWin(IGEditorDelegate& dlg, int w, int h, int fps, float scale);
  ~IGraphicsWin() override;

  // The module whose resources hold the artwork and font, and under which the window class is
  // registered. Empty until set.
  void SetWinModuleHandle(void* instance) { mHInstance = static_cast<HINSTANCE>(instance); }
  void* GetWinModuleHandle() const { return mHInstance; }
  // The display scale of a window, which the plug-in's graphics factory supplies. The window
  // asks it for the host's parent window when it opens (and uses its whole-number part) and for
  // its own window on display ticks while no mouse capture is in effect. Scale 1 until set.
  using WindowScaleFunc = float (*)(HWND window);
  void SetWindowScaleFunc(WindowScaleFunc func) { mWindowScaleFunc = func; }

  void* OpenWindow(void* parent) override;
  // Stops the timers, removes all controls, releases the drawing context and the window, and
  // unregisters the window class when the last editor window of the process closes.
  void CloseWindow() override;
  void* GetWindow() const override { return mPlugWnd; }
  // On Windows: the system's digitizer reports itself ready.
  bool PlatformSupportsMultiTouch() const override;
  void HideMouseCursor(bool hide) override;

  void OnDisplayTick();
  // Draws now and returns the pixels: RGBA, top row first, PixelWidth() x PixelHeight().
  std::vector<unsigned char> CapturePixels();
  // Draws now and writes the pixels as a PNG file.
  bool Screenshot(const char* path);

protected:
  void ActivateGLContext() override;
  void PlatformResize() override;
  bool GetResourceBytes(const char* name, const char* type, const unsigned char*& data,
                        int& size) const override;

private:
  static LRESULT CALLBACK WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam);
  void ToLogical(int x, int y, float& lx, float& ly) const;
  bool CreateSurface();
  void DestroySurface();
  void RedrawAndPresent();
  float WindowScale(HWND window) const { return mWindowScaleFunc ? mWindowScaleFunc(window) : 1.f; }

  HINSTANCE mHInstance = nullptr;
  WindowScaleFunc mWindowScaleFunc = nullptr;
  HWND mParentWnd = nullptr;
  HWND mPlugWnd = nullptr;
  osmesa_context* mGLContext = nullptr;
  std::vector<unsigned char> mPixels;
  int mSurfaceWidth = 0, mSurfaceHeight = 0;
  bool mCursorHidden = false;
  float mPrevX = 0.f, mPrevY = 0.f;

  // Editor windows open in the process; the window class lives while there is one.
  static int sOpenWindows;
};
} // namespace igraphics
} // namespace iplug
