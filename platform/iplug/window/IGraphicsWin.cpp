/*
 * Hosts the editor in a Win32 child window whose pixels come from an OSMesa context drawing into
 * mPixels. OpenWindow registers the shared window class for the first editor, creates the child
 * and stores `this` in its user data so that WndProc can route messages to HandleMessage. It then
 * builds the surface, lays out the UI and starts two timers: one for display ticks and one for
 * parameter pushes. Each redraw publishes mPixels as the window's surface. CloseWindow undoes
 * these steps and unregisters the class when the count of open windows drops to zero.
 */
#include "IGraphicsWin.h"

#include "IGEditorDelegate.h"

#include <GL/osmesa.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

namespace iplug::igraphics
{
// Shared by every instance: the class is registered when this is 0 before a window is created, and
// unregistered when it falls back to 0.
int IGraphicsWin::sOpenWindows = 0;

namespace
{
// Lengths are compared first, so a longer or shorter name never matches. Each byte is cast to
// unsigned char before toupper, because a negative char is undefined input for it.
bool EqualNoCase(const std::string& a, const char* b)
{
  const size_t n = std::char_traits<char>::length(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// Carries the requested name into the enumeration callback and brings back the stored spelling,
// quotes included, which FindResourceA needs for its own name comparison.
struct NameSearch
{
  const char* wanted;
  std::string found;
};

// Stored names carry a pair of double quotes; they are compared without them and without
// regard to case.
BOOL CALLBACK MatchResourceName(HMODULE, LPCSTR, LPSTR storedName, LONG_PTR param)
{
  auto& search = *reinterpret_cast<NameSearch*>(param);
  std::string name = storedName;
  if (name.size() >= 2) name = name.substr(1, name.size() - 2);
  if (!EqualNoCase(name, search.wanted)) return TRUE;
  search.found = storedName;
  // Returning FALSE stops the enumeration at the first match; TRUE keeps it going.
  return FALSE;
}

// Only the left button, shift and control bits are read; any other fields keep their
// default-constructed values.
IMouseMod ModFromKeyState(WPARAM keys)
{
  IMouseMod mod;
  mod.L = (keys & MK_LBUTTON) != 0;
  mod.S = (keys & MK_SHIFT) != 0;
  mod.C = (keys & MK_CONTROL) != 0;
  return mod;
}
} // namespace

IGraphicsWin::IGraphicsWin(IGEditorDelegate& dlg, int w, int h, int fps, float scale)
    : IGraphicsNanoVG(dlg, w, h, fps, scale)
{
}

IGraphicsWin::~IGraphicsWin()
{
  CloseWindow();
}

void* IGraphicsWin::OpenWindow(void* parent)
{
  // A second call returns the existing window and ignores the new parent.
  if (mPlugWnd) return mPlugWnd;
  mParentWnd = static_cast<HWND>(parent);

  // The whole-number part sizes the window; a scale below 1 could not size one.
  const int wholeScale = std::max(1, static_cast<int>(WindowScale(mParentWnd)));
  // Truncation example: a parent at 1.5 gives 1 and one at 2.25 gives 2. A later display tick may
  // set the unrounded value taken from the editor's own window.
  SetScreenScale(static_cast<float>(wholeScale));

  if (sOpenWindows == 0)
  {
    WNDCLASSA wndClass{};
    wndClass.style = CS_DBLCLKS | CS_OWNDC;
    wndClass.lpfnWndProc = WndProc;
    wndClass.hInstance = mHInstance;
    wndClass.lpszClassName = kWndClassName;
    RegisterClassA(&wndClass);
  }
  // The size is in pixels, so it already includes the screen scale set above.
  mPlugWnd = CreateWindowExA(0, kWndClassName, "", WS_CHILD | WS_VISIBLE, 0, 0, PixelWidth(),
                             PixelHeight(), mParentWnd, nullptr, mHInstance, this);
  if (!mPlugWnd)
  {
    // Undoes the registration made above when no other editor holds the class.
    if (sOpenWindows == 0) UnregisterClassA(kWndClassName, mHInstance);
    return nullptr;
  }
  ++sOpenWindows;
  // Until this runs, WndProc finds no owner and passes every message to DefWindowProcA.
  SetWindowLongPtrA(mPlugWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));

  // CloseWindow undoes the partial setup, including the window count and the class registration.
  if (!CreateSurface() || !OnViewInitialized())
  {
    CloseWindow();
    return nullptr;
  }

  // Layout runs only once the GL context is current. Marking all controls dirty makes the first
  // RedrawAndPresent draw every one of them.
  GetDelegate()->LayoutUI(this);
  if (MultiTouchEnabled()) RegisterTouchWindow(mPlugWnd, 0);
  SetAllControlsDirty();
  GetDelegate()->OnUIOpen();

  // Timers start last, so no tick reaches an editor that is only half built.
  SetTimer(mPlugWnd, kDisplayTimerID, kDisplayTimerMs, nullptr);
  SetTimer(mPlugWnd, kParamTimerID, kParamTimerMs, nullptr);
  RedrawAndPresent();
  return mPlugWnd;
}

void IGraphicsWin::CloseWindow()
{
  // Returns at once when no window is open, so the destructor does nothing after an explicit
  // close.
  if (!mPlugWnd) return;
  KillTimer(mPlugWnd, kDisplayTimerID);
  KillTimer(mPlugWnd, kParamTimerID);
  // Shows the cursor again so the system's display counter is not left lowered.
  HideMouseCursor(false);
  if (GetCapture() == mPlugWnd) ReleaseCapture();
  // Controls and view are torn down while the GL context still exists; the surface and its
  // published pointer go next, and the window goes last.
  RemoveAllControls();
  OnViewDestroyed();
  DestroySurface();
  win32::SetWindowSurface(mPlugWnd, nullptr, 0, 0);
  DestroyWindow(mPlugWnd);
  mPlugWnd = nullptr;
  // Pre-decrement: the class is unregistered when the last editor window closes.
  if (--sOpenWindows == 0) UnregisterClassA(kWndClassName, mHInstance);
}

bool IGraphicsWin::PlatformSupportsMultiTouch() const
{
  return (GetSystemMetrics(SM_DIGITIZER) & NID_READY) != 0;
}

void IGraphicsWin::HideMouseCursor(bool hide)
{
  // Repeated calls with the same value do nothing, so ShowCursor's counter moves by exactly one
  // for each real change.
  if (hide == mCursorHidden) return;
  mCursorHidden = hide;
  ShowCursor(hide ? FALSE : TRUE);
}

bool IGraphicsWin::CreateSurface()
{
  // RGBA with a 24-bit depth buffer, an 8-bit stencil buffer, no accumulation buffer and no shared
  // lists.
  mGLContext = OSMesaCreateContextExt(OSMESA_RGBA, 24, 8, 0, nullptr);
  if (!mGLContext) return false;
  // Clamped to 1 so that a zero-sized editor still gets a buffer. For example, 400x300 pixels
  // gives 480000 bytes.
  mSurfaceWidth = std::max(PixelWidth(), 1);
  mSurfaceHeight = std::max(PixelHeight(), 1);
  mPixels.assign(static_cast<size_t>(mSurfaceWidth) * mSurfaceHeight * 4, 0);
  ActivateGLContext();
  // A context that could not be made current counts as a failure.
  return OSMesaGetCurrentContext() == mGLContext;
}

void IGraphicsWin::DestroySurface()
{
  if (!mGLContext) return;
  // Unbinds first, so the library is not left holding a destroyed context as current.
  if (OSMesaGetCurrentContext() == mGLContext) OSMesaMakeCurrent(nullptr, nullptr, 0, 0, 0);
  OSMesaDestroyContext(mGLContext);
  mGLContext = nullptr;
  mPixels.clear();
  mSurfaceWidth = mSurfaceHeight = 0;
}

void IGraphicsWin::ActivateGLContext()
{
  if (!mGLContext) return;
  // Each editor has its own context; another editor's may be current.
  OSMesaMakeCurrent(mGLContext, mPixels.data(), GL_UNSIGNED_BYTE, mSurfaceWidth, mSurfaceHeight);
  // With Y_UP set to 0, row 0 is the top row, which matches the top-row-first layout the window
  // surface expects.
  OSMesaPixelStore(OSMESA_Y_UP, 0);
}

void IGraphicsWin::PlatformResize()
{
  if (!mPlugWnd) return;
  SetWindowPos(mPlugWnd, nullptr, 0, 0, PixelWidth(), PixelHeight(), SWP_NOMOVE | SWP_NOZORDER);
  if (!mGLContext) return;
  // Unpublishes the old buffer before it is reallocated; the next RedrawAndPresent publishes the
  // new one.
  win32::SetWindowSurface(mPlugWnd, nullptr, 0, 0);
  mSurfaceWidth = std::max(PixelWidth(), 1);
  mSurfaceHeight = std::max(PixelHeight(), 1);
  mPixels.assign(static_cast<size_t>(mSurfaceWidth) * mSurfaceHeight * 4, 0);
  // Rebinds, because the context still refers to the old buffer and size.
  ActivateGLContext();
}

void IGraphicsWin::RedrawAndPresent()
{
  // Draw renders into mPixels through the current context; publishing afterwards shows the
  // finished frame.
  Draw();
  win32::SetWindowSurface(mPlugWnd, mPixels.data(), mSurfaceWidth, mSurfaceHeight);
}

void IGraphicsWin::OnDisplayTick()
{
  if (!mPlugWnd) return;
  // A drag holds the capture; the scale must not change under it.
  if (!GetCapture())
  {
    const float scale = WindowScale(mPlugWnd);
    // Exact float comparison: any change, for example from 1.0 to 1.5, calls SetScreenScale.
    if (scale != GetScreenScale()) SetScreenScale(scale);
  }
  Animate(GetTickCount());
  // Frames are redrawn only when something is dirty.
  if (IsDirty()) RedrawAndPresent();
}

std::vector<unsigned char> IGraphicsWin::CapturePixels()
{
  // An empty vector means that no window is open.
  if (!mPlugWnd) return {};
  RedrawAndPresent();
  return mPixels;
}

bool IGraphicsWin::Screenshot(const char* path)
{
  const std::vector<unsigned char> pixels = CapturePixels();
  // The row stride is width times 4 bytes; a 400-pixel-wide surface gives 1600. stbi_write_png
  // returns 0 on failure.
  if (pixels.empty() || !path) return false;
  return stbi_write_png(path, mSurfaceWidth, mSurfaceHeight, 4, pixels.data(), mSurfaceWidth * 4) !=
         0;
}

bool IGraphicsWin::GetResourceBytes(const char* name, const char* type, const unsigned char*& data,
                                    int& size) const
{
  if (!mHInstance || !name || !type || !*type) return false;
  NameSearch search{name, {}};
  // The result is ignored: found stays empty when the type is absent or no name matched.
  EnumResourceNamesA(mHInstance, type, MatchResourceName, reinterpret_cast<LONG_PTR>(&search));
  if (search.found.empty()) return false;
  // Looks up the resource by the stored, quoted name found above.
  HRSRC resource = FindResourceA(mHInstance, search.found.c_str(), type);
  HGLOBAL loaded = resource ? LoadResource(mHInstance, resource) : nullptr;
  const void* bytes = loaded ? LockResource(loaded) : nullptr;
  if (!bytes) return false;
  data = static_cast<const unsigned char*>(bytes);
  // The bytes stay owned by the module; nothing here frees them.
  size = static_cast<int>(SizeofResource(mHInstance, resource));
  return size > 0;
}

void IGraphicsWin::ToLogical(int x, int y, float& lx, float& ly) const
{
  // Example: with draw scale 1.0 and screen scale 2.0, pixel (200,100) maps to (100,50).
  const float scale = GetDrawScale() * GetScreenScale();
  lx = static_cast<float>(x) / scale;
  ly = static_cast<float>(y) / scale;
}

LRESULT CALLBACK IGraphicsWin::WndProc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
  auto* graphics = reinterpret_cast<IGraphicsWin*>(GetWindowLongPtrA(hWnd, GWLP_USERDATA));
  // The mPlugWnd check rejects a window whose user data names an editor that now has a different
  // window or none.
  if (!graphics || graphics->mPlugWnd != hWnd) return DefWindowProcA(hWnd, msg, wParam, lParam);
  return graphics->HandleMessage(msg, wParam, lParam);
}

LRESULT IGraphicsWin::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam)
{
  float x = 0.f, y = 0.f;
  switch (msg)
  {
  case WM_TIMER:
    if (wParam == kDisplayTimerID)
      OnDisplayTick();
    else if (wParam == kParamTimerID)
      GetDelegate()->SendQueuedParamValuesToEditor();
    return 0;
  case WM_LBUTTONDOWN:
    // The capture makes later moves count as a drag, and it holds back the display-scale check
    // during the drag.
    SetCapture(mPlugWnd);
    ToLogical(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), x, y);
    // Resets the previous position so the first drag delta is measured from the press.
    mPrevX = x;
    mPrevY = y;
    OnMouseDown(x, y, ModFromKeyState(wParam));
    return 0;
  case WM_MOUSEMOVE:
  {
    ToLogical(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), x, y);
    const IMouseMod mod = ModFromKeyState(wParam);
    // A move is a drag only while this window holds the capture and the left button is down. For
    // example, moving from (10,10) to (14,9) gives deltas 4 and -1.
    if (GetCapture() == mPlugWnd && mod.L)
      OnMouseDrag(x, y, x - mPrevX, y - mPrevY, mod);
    else
      OnMouseOver(x, y, mod);
    mPrevX = x;
    mPrevY = y;
    return 0;
  }
  case WM_LBUTTONUP:
    if (GetCapture() == mPlugWnd) ReleaseCapture();
    ToLogical(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), x, y);
    OnMouseUp(x, y, ModFromKeyState(wParam));
    return 0;
  case WM_MOUSEWHEEL:
  {
    // Wheel positions come in screen coordinates.
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(mPlugWnd, &p);
    ToLogical(p.x, p.y, x, y);
    // A delta of 240 gives 2 notches, and -60 gives -0.5.
    const float notches = static_cast<float>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
    // The key state sits in the low word of wParam; the wheel delta sits in the high word.
    OnMouseWheel(x, y, ModFromKeyState(GET_KEYSTATE_WPARAM(wParam)), notches);
    return 0;
  }
  case WM_MOUSELEAVE:
    OnMouseOut();
    return 0;
  default:
    return DefWindowProcA(mPlugWnd, msg, wParam, lParam);
  }
}
} // namespace iplug::igraphics
