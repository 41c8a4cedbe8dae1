/*
 * Simulates windows in one process-wide System. Windows are owned as unique pointers, and an HWND
 * is a raw pointer to one of them, so every call first checks the handle with Alive. Classes are
 * kept by upper-cased name, and messages go straight to the class procedure with no queue.
 * Capture, the cursor counter and system metrics are single values in the same state. Timers hold
 * absolute due times; ElapseTime advances the clock and fires due timers in order, so simulated
 * time passes only when asked.
 */
#include <windows.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct HWND__
{
  std::string className;
  WNDPROC proc = nullptr;
  HWND parent = nullptr;
  // x and y are relative to the parent; Origin adds them up the parent chain to get screen
  // positions.
  int x = 0, y = 0, width = 0, height = 0;
  // A child overwrites this with its parent's dpi when it is created.
  UINT dpi = USER_DEFAULT_SCREEN_DPI;
  LONG_PTR userData = 0;
  bool touch = false;
  // Points at pixels owned by whoever published them; the window never frees them.
  const BYTE* surface = nullptr;
  int surfaceWidth = 0, surfaceHeight = 0;
};

namespace
{
struct Timer
{
  HWND window;
  UINT_PTR id;
  UINT interval;
  // An absolute time on the System clock, advanced by interval each time the timer fires.
  unsigned long long due;
  // When null, the timer is delivered as WM_TIMER through SendMessageA.
  TIMERPROC proc;
};

struct System
{
  // Each heap object keeps its address while other entries are erased, so live handles stay
  // usable.
  std::vector<std::unique_ptr<HWND__>> windows;
  std::map<std::string, WNDCLASSA> classes;
  std::vector<Timer> timers;
  unsigned long long now = 0;
  HWND capture = nullptr;
  int cursorCount = 0;
  long classRegistrations = 0;
  std::map<int, int> metrics;
};

System& Sys()
{
  static System system;
  return system;
}

std::string Upper(LPCSTR text)
{
  std::string s = text ? text : "";
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

LRESULT CALLBACK StaticProc(HWND w, UINT m, WPARAM wp, LPARAM lp)
{
  return DefWindowProcA(w, m, wp, lp);
}

bool Alive(HWND window)
{
  const auto& ws = Sys().windows;
  // A linear scan: an erased window is no longer found, so every call on its handle fails.
  return window &&
         std::any_of(ws.begin(), ws.end(), [&](const auto& w) { return w.get() == window; });
}

// Top-left corner of a window in screen coordinates.
POINT Origin(HWND window)
{
  POINT p{0, 0};
  // Example: a child at (10,20) inside a parent at (100,50) that has no parent of its own has
  // origin (110,70).
  for (HWND w = window; w; w = w->parent)
  {
    p.x += w->x;
    p.y += w->y;
  }
  return p;
}
} // namespace

ATOM WINAPI RegisterClassA(const WNDCLASSA* wc)
{
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc) return 0;
  const std::string name = Upper(wc->lpszClassName);
  // STATIC is reserved because CreateWindowExA supplies its procedure; a second registration of
  // any name fails.
  if (name == "STATIC" || Sys().classes.count(name)) return 0;
  Sys().classes[name] = *wc;
  ++Sys().classRegistrations;
  // The atom is the class count after insertion, so it can repeat after an unregister.
  return static_cast<ATOM>(Sys().classes.size());
}

BOOL WINAPI UnregisterClassA(LPCSTR className, HINSTANCE)
{
  // The instance is ignored; classes are keyed by name alone.
  return Sys().classes.erase(Upper(className)) ? TRUE : FALSE;
}

BOOL WINAPI GetClassInfoA(HINSTANCE, LPCSTR className, WNDCLASSA* wc)
{
  const auto it = Sys().classes.find(Upper(className));
  if (it == Sys().classes.end()) return FALSE;
  if (wc) *wc = it->second;
  return TRUE;
}

HWND WINAPI CreateWindowExA(DWORD, LPCSTR className, LPCSTR, DWORD style, int x, int y, int width,
                            int height, HWND parent, HMENU, HINSTANCE, LPVOID)
{
  const std::string name = Upper(className);
  WNDPROC proc = nullptr;
  if (name == "STATIC")
    proc = StaticProc;
  else if (const auto it = Sys().classes.find(name); it != Sys().classes.end())
    proc = it->second.lpfnWndProc;
  // Fails for an unknown class, a parent that no longer exists, or WS_CHILD without a parent.
  if (!proc || (parent && !Alive(parent)) || ((style & WS_CHILD) && !parent)) return nullptr;

  auto window = std::make_unique<HWND__>();
  window->className = name;
  window->proc = proc;
  window->parent = parent;
  window->x = x;
  window->y = y;
  // Negative sizes are clamped to 0.
  window->width = std::max(width, 0);
  window->height = std::max(height, 0);
  // The dpi is inherited only at creation; later changes arrive through SetWindowDpi.
  if (parent) window->dpi = parent->dpi;
  Sys().windows.push_back(std::move(window));
  return Sys().windows.back().get();
}

BOOL WINAPI DestroyWindow(HWND window)
{
  if (!Alive(window)) return FALSE;
  // Looks up the first child again on each pass because every DestroyWindow erases entries;
  // grandchildren go first through the recursion.
  while (HWND child = win32::FirstChildWindow(window))
    DestroyWindow(child);
  // WM_DESTROY arrives while the window still exists, so its handler can still use the handle.
  SendMessageA(window, WM_DESTROY, 0, 0);
  System& sys = Sys();
  std::erase_if(sys.timers, [&](const Timer& t) { return t.window == window; });
  if (sys.capture == window) sys.capture = nullptr;
  std::erase_if(sys.windows, [&](const auto& w) { return w.get() == window; });
  return TRUE;
}

BOOL WINAPI IsWindow(HWND window)
{
  return Alive(window) ? TRUE : FALSE;
}

HWND WINAPI GetParent(HWND window)
{
  return Alive(window) ? window->parent : nullptr;
}

LONG_PTR WINAPI SetWindowLongPtrA(HWND window, int index, LONG_PTR value)
{
  if (!Alive(window) || index != GWLP_USERDATA) return 0;
  const LONG_PTR previous = window->userData;
  window->userData = value;
  return previous;
}

LONG_PTR WINAPI GetWindowLongPtrA(HWND window, int index)
{
  return (Alive(window) && index == GWLP_USERDATA) ? window->userData : 0;
}

BOOL WINAPI SetWindowPos(HWND window, HWND, int x, int y, int cx, int cy, UINT flags)
{
  if (!Alive(window)) return FALSE;
  // The size is always applied, because there is no SWP_NOSIZE handling.
  if (!(flags & SWP_NOMOVE))
  {
    window->x = x;
    window->y = y;
  }
  window->width = std::max(cx, 0);
  window->height = std::max(cy, 0);
  return TRUE;
}

BOOL WINAPI GetClientRect(HWND window, RECT* rect)
{
  if (!Alive(window) || !rect) return FALSE;
  *rect = RECT{0, 0, window->width, window->height};
  return TRUE;
}

BOOL WINAPI ScreenToClient(HWND window, POINT* point)
{
  if (!Alive(window) || !point) return FALSE;
  const POINT origin = Origin(window);
  point->x -= origin.x;
  point->y -= origin.y;
  return TRUE;
}

BOOL WINAPI ClientToScreen(HWND window, POINT* point)
{
  if (!Alive(window) || !point) return FALSE;
  const POINT origin = Origin(window);
  point->x += origin.x;
  point->y += origin.y;
  return TRUE;
}

LRESULT WINAPI SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
  if (!Alive(window)) return 0;
  // Calls the procedure directly, so a message sent from inside a handler nests rather than waits.
  return window->proc(window, message, wParam, lParam);
}

LRESULT WINAPI DefWindowProcA(HWND, UINT, WPARAM, LPARAM)
{
  // Default processing does nothing and returns 0 for every message.
  return 0;
}

HWND WINAPI SetCapture(HWND window)
{
  const HWND previous = Sys().capture;
  // A handle that no longer exists clears the capture; the previous holder is returned.
  Sys().capture = Alive(window) ? window : nullptr;
  return previous;
}

BOOL WINAPI ReleaseCapture()
{
  Sys().capture = nullptr;
  return TRUE;
}

HWND WINAPI GetCapture()
{
  return Sys().capture;
}

int WINAPI ShowCursor(BOOL show)
{
  // Example: starting from 0, a hide gives -1 and the cursor is hidden; a following show gives 0
  // and it shows again.
  return show ? ++Sys().cursorCount : --Sys().cursorCount;
}

UINT_PTR WINAPI SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
  if (!Alive(window)) return 0;
  // Windows raises intervals below 10 ms to 10 ms.
  const UINT interval = std::max(elapse, 10u);
  System& sys = Sys();
  // Setting an existing id replaces that timer and restarts its schedule from now.
  std::erase_if(sys.timers, [&](const Timer& t) { return t.window == window && t.id == id; });
  sys.timers.push_back(Timer{window, id, interval, sys.now + interval, proc});
  return id;
}

BOOL WINAPI KillTimer(HWND window, UINT_PTR id)
{
  return std::erase_if(Sys().timers,
                       [&](const Timer& t) { return t.window == window && t.id == id; })
             ? TRUE
             : FALSE;
}

DWORD WINAPI GetTickCount()
{
  // Truncated to 32 bits, so it wraps like the real tick count.
  return static_cast<DWORD>(Sys().now);
}

int WINAPI GetSystemMetrics(int index)
{
  const auto it = Sys().metrics.find(index);
  // Unset metrics read as 0, so the digitizer reports not ready until a test sets it.
  return it == Sys().metrics.end() ? 0 : it->second;
}

BOOL WINAPI RegisterTouchWindow(HWND window, ULONG)
{
  if (!Alive(window)) return FALSE;
  window->touch = true;
  return TRUE;
}

namespace win32
{
void SetWindowDpi(HWND window, UINT dpi)
{
  if (!Alive(window)) return;
  window->dpi = dpi;
  // Recurses, so grandchildren and deeper descendants change as well.
  for (const auto& w : Sys().windows)
    if (w->parent == window) SetWindowDpi(w.get(), dpi);
}

UINT GetWindowDpi(HWND window)
{
  return Alive(window) ? window->dpi : 0;
}

bool IsTouchWindow(HWND window)
{
  return Alive(window) && window->touch;
}

int LiveWindowCount()
{
  return static_cast<int>(Sys().windows.size());
}

HWND FirstChildWindow(HWND parent)
{
  for (const auto& w : Sys().windows)
    if (w->parent == parent && parent) return w.get();
  return nullptr;
}

void SetWindowSurface(HWND window, const BYTE* rgba, int width, int height)
{
  if (!Alive(window)) return;
  window->surface = rgba;
  // Null pixels reset the size to 0, so GetWindowSurface then reports no surface.
  window->surfaceWidth = rgba ? width : 0;
  window->surfaceHeight = rgba ? height : 0;
}

bool GetWindowSurface(HWND window, const BYTE** rgba, int* width, int* height)
{
  if (!Alive(window) || !window->surface) return false;
  if (rgba) *rgba = window->surface;
  if (width) *width = window->surfaceWidth;
  if (height) *height = window->surfaceHeight;
  return true;
}

void ElapseTime(UINT milliseconds)
{
  System& sys = Sys();
  const unsigned long long end = sys.now + milliseconds;
  for (;;)
  {
    // A timer's handler may create or kill timers and windows, so the next one is looked up
    // afresh each time.
    auto next = std::min_element(sys.timers.begin(), sys.timers.end(),
                                 [](const Timer& a, const Timer& b) { return a.due < b.due; });
    // Stops at the first timer due after the end. Timers with equal due times fire in vector
    // order, because min_element returns the first minimum.
    if (next == sys.timers.end() || next->due > end) break;
    sys.now = next->due;
    // Due time advances before the handler runs. Example: a 15 ms timer set at 0 fires at 15, 30
    // and 45 during ElapseTime(50), and the clock ends at 50.
    next->due += next->interval;
    // Copied because the handler may add or erase timers, which invalidates the next iterator.
    const Timer fired = *next;
    if (fired.proc)
      fired.proc(fired.window, WM_TIMER, fired.id, static_cast<DWORD>(sys.now));
    else
      SendMessageA(fired.window, WM_TIMER, fired.id, 0);
  }
  // The clock ends exactly at the requested time even when no timer was due.
  sys.now = end;
}

long WindowClassRegistrations()
{
  return Sys().classRegistrations;
}

bool IsWindowClassRegistered(LPCSTR className)
{
  return Sys().classes.count(Upper(className)) > 0;
}

int CursorDisplayCount()
{
  return Sys().cursorCount;
}

void SetSystemMetric(int index, int value)
{
  Sys().metrics[index] = value;
}
} // namespace win32
