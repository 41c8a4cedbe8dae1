/*
 * Simulates run-time library lookup. LoadLibraryA resolves only user32.dll, matched by upper-cased
 * name, to a fixed module whose one export returns a window's dpi. Every load and lookup is
 * counted in shared state, and an export marked as removed makes GetProcAddress return null.
 */
#include <windows.h>

#include <cctype>
#include <cstring>
#include <map>
#include <set>
#include <string>

namespace
{
UINT WINAPI StandInGetDpiForWindow(HWND window)
{
  return win32::GetWindowDpi(window);
}

struct Export
{
  const char* name;
  FARPROC address;
};

HINSTANCE__ sUser32{"user32.dll", nullptr};
// The export is stored as FARPROC; a caller must cast it back to UINT(HWND) before calling it.
const Export kUser32Exports[] = {
    {"GetDpiForWindow",
     reinterpret_cast<FARPROC>(reinterpret_cast<void (*)()>(&StandInGetDpiForWindow))},
};

struct Lookups
{
  std::set<std::string> removed; // "library!proc", upper-case library
  std::map<std::string, long> loads;
  std::map<std::string, long> procLookups;
};

Lookups& State()
{
  static Lookups state;
  return state;
}

std::string Upper(LPCSTR text)
{
  std::string s = text ? text : "";
  for (char& c : s)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
} // namespace

HMODULE WINAPI LoadLibraryA(LPCSTR fileName)
{
  const std::string name = Upper(fileName);
  // Every attempt is counted, including failed ones, keyed by the upper-cased name.
  ++State().loads[name];
  return name == Upper(sUser32.name) ? &sUser32 : nullptr;
}

FARPROC WINAPI GetProcAddress(HMODULE module, LPCSTR procName)
{
  if (!procName) return nullptr;
  // Counted before the module check, so lookups on unknown modules also count.
  ++State().procLookups[procName];
  // Removal keys are "USER32.DLL!" followed by the procedure name as given, so procedure names are
  // case-sensitive here while library names are not.
  if (module != &sUser32 || State().removed.count(Upper(sUser32.name) + "!" + procName))
    return nullptr;
  for (const Export& e : kUser32Exports)
    if (std::strcmp(e.name, procName) == 0) return e.address;
  return nullptr;
}

BOOL WINAPI FreeLibrary(HMODULE module)
{
  return module == &sUser32 ? TRUE : FALSE;
}

namespace win32
{
void RemoveProcAddress(LPCSTR library, LPCSTR procName)
{
  State().removed.insert(Upper(library) + "!" + (procName ? procName : ""));
}

void RestoreProcAddresses()
{
  State().removed.clear();
}

long LibraryLoads(LPCSTR library)
{
  const auto it = State().loads.find(Upper(library));
  return it == State().loads.end() ? 0 : it->second;
}

long ProcAddressLookups(LPCSTR procName)
{
  const auto it = State().procLookups.find(procName ? procName : "");
  return it == State().procLookups.end() ? 0 : it->second;
}
} // namespace win32
