#include "editor/GetWindowDpiScale.h"

namespace
{
using GetDpiForWindowFunc = UINT(WINAPI*)(HWND);

// Shared by the editors of all instances in the process; written and read on the
// user-interface thread only.
GetDpiForWindowFunc sGetDpiForWindow = nullptr;
} // namespace

float GetWindowDpiScale(HWND window)
{
  if (!sGetDpiForWindow)
  {
    // The library stays loaded: the function found in it is kept.
    if (HMODULE user32 = LoadLibraryA("user32.dll"))
      // Through the generic function type, which converts to any other without complaint.
      sGetDpiForWindow = reinterpret_cast<GetDpiForWindowFunc>(
          reinterpret_cast<void (*)()>(GetProcAddress(user32, "GetDpiForWindow")));
  }
  if (!sGetDpiForWindow) return 1.f;

  const UINT dpi = sGetDpiForWindow(window);
  if (dpi == USER_DEFAULT_SCREEN_DPI) return 1.f;
  return static_cast<float>(dpi) / static_cast<float>(USER_DEFAULT_SCREEN_DPI);
}
