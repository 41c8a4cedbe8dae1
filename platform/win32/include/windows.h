// Stand-in for the part of <windows.h> that Velmo uses. On Windows the real header takes
// its place; names and signatures follow the Win32 API.
#pragma once

#include "win32_types.h"
#include "win32_sync.h"
#include "win32_module.h"
#if __has_include("win32_resource.h")
#include "win32_resource.h"
#endif
#if __has_include("win32_window.h")
#include "win32_window.h"
#endif
