#pragma once

#include <windows.h>

// The display scale of a window: its dpi over 96, exactly 1 at 96 dpi, and 1 where the system
// has no GetDpiForWindow. The function is looked up in "user32.dll" at run time and kept for
// the life of the module once found; a failed lookup is tried again on the next call.
// Called by the framework's window layer on the thread that owns the editor window.
float GetWindowDpiScale(HWND window);
