#pragma once

#include "win32_types.h"

// One embedded resource of a module, as a resource compiler stores it.
struct Win32Resource
{
  const char* type; // "PNG", "TTF"
  const char* name; // stored form, e.g. "\"BG@2X.PNG\""
  WORD language;    // 2057 = English (United Kingdom)
  const BYTE* data;
  DWORD size;
};

struct Win32ResourceTable
{
  const Win32Resource* entries;
  std::size_t count;
};

// What a module handle points at in the stand-in: the module's name and its resources.
struct HINSTANCE__
{
  const char* name;
  const Win32ResourceTable* resources;
};
HINSTANCE Win32ThisModule(); // the handle of the module this code is linked into
