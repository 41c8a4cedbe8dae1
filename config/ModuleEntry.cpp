/*
 * Stores the handle passed on each loader call in a global for later lookups, ignoring the reason
 * argument.
 */
#include "config/ModuleEntry.h"

HINSTANCE gModuleHandle = nullptr;

BOOL WINAPI ModuleEntry(HINSTANCE moduleHandle, DWORD, LPVOID)
{
  gModuleHandle = moduleHandle;
  return TRUE;
}
