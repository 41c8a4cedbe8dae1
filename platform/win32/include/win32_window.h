#pragma once

#include <cstdint>

#include "win32_types.h"
#include "win32_module.h"

// Windows, window classes, messages, timers, the cursor, touch registration and run-time
// library lookup, with the Win32 names and signatures. Windows belong to the thread that uses
// them (the host's user-interface thread); nothing here is locked.

#ifndef CALLBACK
#define CALLBACK
#endif

struct HWND__;
using HWND = HWND__*;
struct HMENU__;
using HMENU = HMENU__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
struct HBRUSH__;
using HBRUSH = HBRUSH__*;

using UINT_PTR = std::uintptr_t;
using LONG_PTR = std::intptr_t;
using WPARAM = UINT_PTR;
using LPARAM = LONG_PTR;
using LRESULT = LONG_PTR;
using ATOM = WORD;
using ULONG = std::uint32_t;

using WNDPROC = LRESULT(CALLBACK*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void(CALLBACK*)(HWND, UINT, UINT_PTR, DWORD);
using FARPROC = LONG_PTR(WINAPI*)();

struct POINT
{
  LONG x;
  LONG y;
};

struct RECT
{
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct WNDCLASSA
{
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
};

constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr UINT CS_DBLCLKS = 0x0008;
constexpr UINT CS_OWNDC = 0x0020;
constexpr int GWLP_USERDATA = -21;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;

constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_MOUSELEAVE = 0x02A3;

constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr int WHEEL_DELTA = 120;

constexpr int SM_DIGITIZER = 94;
constexpr int NID_MULTI_INPUT = 0x40;
constexpr int NID_READY = 0x80;

constexpr UINT USER_DEFAULT_SCREEN_DPI = 96;

#define LOWORD(l) ((WORD)(((UINT_PTR)(l)) & 0xffff))
#define HIWORD(l) ((WORD)((((UINT_PTR)(l)) >> 16) & 0xffff))
#define MAKELPARAM(l, h)                                                                           \
  ((LPARAM)(DWORD)(((WORD)(((UINT_PTR)(l)) & 0xffff)) |                                            \
                   (((DWORD)((WORD)(((UINT_PTR)(h)) & 0xffff))) << 16)))
#define MAKEWPARAM(l, h)                                                                           \
  ((WPARAM)(DWORD)(((WORD)(((UINT_PTR)(l)) & 0xffff)) |                                            \
                   (((DWORD)((WORD)(((UINT_PTR)(h)) & 0xffff))) << 16)))
#define GET_X_LPARAM(lp) ((int)(short)LOWORD(lp))
#define GET_Y_LPARAM(lp) ((int)(short)HIWORD(lp))
#define GET_WHEEL_DELTA_WPARAM(wp) ((short)HIWORD(wp))
#define GET_KEYSTATE_WPARAM(wp) (LOWORD(wp))

// Window classes. Registering a name twice fails (returns 0), as does unregistering an unknown
// one. The system class "STATIC" is always there.
ATOM WINAPI RegisterClassA(const WNDCLASSA* lpWndClass);
BOOL WINAPI UnregisterClassA(LPCSTR lpClassName, HINSTANCE hInstance);
BOOL WINAPI GetClassInfoA(HINSTANCE hInstance, LPCSTR lpClassName, WNDCLASSA* lpWndClass);

// A window is created without sending any message. A child window starts at its parent's
// dpi; a top-level window at 96 dpi.
HWND WINAPI CreateWindowExA(DWORD dwExStyle, LPCSTR lpClassName, LPCSTR lpWindowName, DWORD dwStyle,
                            int x, int y, int nWidth, int nHeight, HWND hWndParent, HMENU hMenu,
                            HINSTANCE hInstance, LPVOID lpParam);
// Destroys the children first; each window gets WM_DESTROY and loses its timers and capture.
BOOL WINAPI DestroyWindow(HWND hWnd);
BOOL WINAPI IsWindow(HWND hWnd);
HWND WINAPI GetParent(HWND hWnd);
LONG_PTR WINAPI SetWindowLongPtrA(HWND hWnd, int nIndex, LONG_PTR dwNewLong);
LONG_PTR WINAPI GetWindowLongPtrA(HWND hWnd, int nIndex);
BOOL WINAPI SetWindowPos(HWND hWnd, HWND hWndInsertAfter, int x, int y, int cx, int cy,
                         UINT uFlags);
BOOL WINAPI GetClientRect(HWND hWnd, RECT* lpRect);
BOOL WINAPI ScreenToClient(HWND hWnd, POINT* lpPoint);
BOOL WINAPI ClientToScreen(HWND hWnd, POINT* lpPoint);

// Calls the window procedure of the window's class at once.
LRESULT WINAPI SendMessageA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);
LRESULT WINAPI DefWindowProcA(HWND hWnd, UINT Msg, WPARAM wParam, LPARAM lParam);

HWND WINAPI SetCapture(HWND hWnd);
BOOL WINAPI ReleaseCapture();
HWND WINAPI GetCapture();

// Returns the new display count; the cursor shows while it is 0 or more.
int WINAPI ShowCursor(BOOL bShow);

// Timers fire as WM_TIMER (or through lpTimerFunc) when win32::ElapseTime lets their time pass.
UINT_PTR WINAPI SetTimer(HWND hWnd, UINT_PTR nIDEvent, UINT uElapse, TIMERPROC lpTimerFunc);
BOOL WINAPI KillTimer(HWND hWnd, UINT_PTR uIDEvent);
// Milliseconds of simulated time since the process started.
DWORD WINAPI GetTickCount();

int WINAPI GetSystemMetrics(int nIndex);
BOOL WINAPI RegisterTouchWindow(HWND hWnd, ULONG ulFlags);

// The simulated system offers one library, "user32.dll", whose only export is
// "GetDpiForWindow" (UINT WINAPI GetDpiForWindow(HWND)): the window's dpi, 0 for no window.
HMODULE WINAPI LoadLibraryA(LPCSTR lpLibFileName);
FARPROC WINAPI GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
BOOL WINAPI FreeLibrary(HMODULE hLibModule);

// Controls of the simulated system, for the host stand-in and tests.
namespace win32
{
// Sets the dpi of a window and of all its descendants, as moving a top-level window to another
// display does.
void SetWindowDpi(HWND window, UINT dpi);
UINT GetWindowDpi(HWND window);
bool IsTouchWindow(HWND window);
int LiveWindowCount();
// The first child window of a parent, or nullptr.
HWND FirstChildWindow(HWND parent);

// A window's client-area contents as last presented: RGBA, top row first. The window's owner
// publishes it; a host reads it as the screen would show it. The pixels stay valid until the
// owner publishes again or the window is destroyed.
void SetWindowSurface(HWND window, const BYTE* rgba, int width, int height);
bool GetWindowSurface(HWND window, const BYTE** rgba, int* width, int* height);

// Lets simulated time pass: every timer that falls due fires, in order of due time.
void ElapseTime(UINT milliseconds);

long WindowClassRegistrations();
bool IsWindowClassRegistered(LPCSTR className);
int CursorDisplayCount();
void SetSystemMetric(int index, int value);

// Takes an export out of a library (as on a system that lacks it) or puts them all back.
void RemoveProcAddress(LPCSTR library, LPCSTR procName);
void RestoreProcAddresses();
long LibraryLoads(LPCSTR library);
long ProcAddressLookups(LPCSTR procName);
} // namespace win32
