#pragma once

#include <cstdint>

#include "win32_types.h"
#include "win32_module.h"

// Resource lookup through a module handle, with the Win32 names and signatures. A found
// resource is a pointer to its table entry; its loaded form is a pointer to its bytes.

#ifndef CALLBACK
#define CALLBACK
#endif

struct HRSRC__;
using HRSRC = HRSRC__*;
using HANDLE = void*;
using HGLOBAL = HANDLE;
using LPSTR = char*;
using LONG_PTR = std::intptr_t;
using ENUMRESNAMEPROCA = BOOL(CALLBACK*)(HMODULE hModule, LPCSTR lpType, LPSTR lpName,
                                         LONG_PTR lParam);

// Type and name compare without regard to case. Language 0 (neutral) accepts a resource of
// any language when none is stored as neutral; any other language must match exactly.
// Returns null when the module holds no such resource.
HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage);
HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo);
LPVOID WINAPI LockResource(HGLOBAL hResData);
DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo);

// Calls lpEnumFunc with each stored name of the given type, in table order, until it returns
// FALSE. Returns FALSE when the callback stopped the enumeration or no resource has the type.
BOOL WINAPI EnumResourceNamesA(HMODULE hModule, LPCSTR lpType, ENUMRESNAMEPROCA lpEnumFunc,
                               LONG_PTR lParam);
