#pragma once

#include <windows.h>

// This module's handle, recorded when the module is attached; the editor finds its embedded
// artwork and font through it.
extern HINSTANCE gModuleHandle;

// The module's Windows entry function: records the handle for every reason and never fails.
// Called by the loader's module start-up on process/thread attach and detach.
BOOL WINAPI ModuleEntry(HINSTANCE moduleHandle, DWORD reason, LPVOID reserved);
