#pragma once

#include "win32_module.h"

// The module's embedded resources, compiled from main.rc by the build. The module handle of
// the Windows stand-in points at this table; on Windows the resources live in the DLL itself.
extern const Win32ResourceTable gWin32ModuleResources;
