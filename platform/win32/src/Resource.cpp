/*
 * Looks up resources through a module's resource table. A found HRSRC is a pointer to the table
 * entry; LoadResource and LockResource hand back its data pointer unchanged, and SizeofResource
 * reads the stored size. FindResourceExA scans in table order, and EnumResourceNamesA passes a
 * writable copy of each stored name of a type to its callback.
 */
#include "win32_resource.h"

#include <cctype>
#include <string>

namespace
{
// Integer identifiers (MAKEINTRESOURCE) occupy the low 16 bits of a pointer. The stand-in's
// tables hold only named resources, so such a lookup never matches.
bool IsIntResource(LPCSTR id)
{
  // Example: identifier 101 passed as a pointer shifts down to 0 and is treated as an integer
  // identifier.
  return (reinterpret_cast<std::uintptr_t>(id) >> 16) == 0;
}

bool EqualNoCase(const char* a, const char* b)
{
  for (; *a && *b; ++a, ++b)
  {
    if (std::toupper(static_cast<unsigned char>(*a)) !=
        std::toupper(static_cast<unsigned char>(*b)))
      return false;
  }
  // Both strings must end together, so a prefix never matches.
  return *a == *b;
}

const Win32ResourceTable* TableOf(HMODULE module)
{
  return module ? module->resources : nullptr;
}

const Win32Resource* EntryOf(HRSRC resource)
{
  return reinterpret_cast<const Win32Resource*>(resource);
}

constexpr WORD kLanguageNeutral = 0;
} // namespace

HRSRC WINAPI FindResourceExA(HMODULE hModule, LPCSTR lpType, LPCSTR lpName, WORD wLanguage)
{
  const Win32ResourceTable* table = TableOf(hModule);
  if (!table || !table->entries || IsIntResource(lpType) || IsIntResource(lpName)) return nullptr;

  const Win32Resource* anyLanguage = nullptr;
  for (std::size_t i = 0; i < table->count; ++i)
  {
    const Win32Resource& entry = table->entries[i];
    if (!EqualNoCase(entry.type, lpType) || !EqualNoCase(entry.name, lpName)) continue;
    // An exact language match wins at once; otherwise the first entry found in any language is
    // kept as a fallback.
    if (entry.language == wLanguage)
      return reinterpret_cast<HRSRC>(const_cast<Win32Resource*>(&entry));
    if (!anyLanguage) anyLanguage = &entry;
  }
  // For example, an entry stored with language 2057 is found by a neutral request but not by a
  // request for any other non-zero language.
  if (wLanguage == kLanguageNeutral && anyLanguage)
    return reinterpret_cast<HRSRC>(const_cast<Win32Resource*>(anyLanguage));
  return nullptr;
}

HRSRC WINAPI FindResourceA(HMODULE hModule, LPCSTR lpName, LPCSTR lpType)
{
  return FindResourceExA(hModule, lpType, lpName, kLanguageNeutral);
}

HGLOBAL WINAPI LoadResource(HMODULE hModule, HRSRC hResInfo)
{
  if (!hModule || !hResInfo) return nullptr;
  // The handle is the entry's data pointer itself and is valid for as long as the table exists.
  return const_cast<BYTE*>(EntryOf(hResInfo)->data);
}

LPVOID WINAPI LockResource(HGLOBAL hResData)
{
  return hResData;
}

DWORD WINAPI SizeofResource(HMODULE hModule, HRSRC hResInfo)
{
  if (!hModule || !hResInfo) return 0;
  return EntryOf(hResInfo)->size;
}

BOOL WINAPI EnumResourceNamesA(HMODULE hModule, LPCSTR lpType, ENUMRESNAMEPROCA lpEnumFunc,
                               LONG_PTR lParam)
{
  const Win32ResourceTable* table = TableOf(hModule);
  if (!table || !table->entries || !lpEnumFunc || IsIntResource(lpType)) return FALSE;

  bool anyOfType = false;
  for (std::size_t i = 0; i < table->count; ++i)
  {
    const Win32Resource& entry = table->entries[i];
    if (!EqualNoCase(entry.type, lpType)) continue;
    anyOfType = true;
    // The callback gets a writable name, as on Windows; it must not reach the table itself.
    std::string name = entry.name;
    // Returns FALSE as soon as the callback returns FALSE; otherwise the result is TRUE only if at
    // least one entry had the type.
    if (!lpEnumFunc(hModule, lpType, name.data(), lParam)) return FALSE;
  }
  return anyOfType ? TRUE : FALSE;
}
