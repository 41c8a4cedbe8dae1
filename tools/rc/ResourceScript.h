#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "IconFile.h"

namespace velmo::rc
{
// A fault in a resource script, with the place it was found ("main.rc:4: ...").
class ResourceScriptError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// One user-defined resource statement with a file: `name TYPE "file"`. These go into the
// module's resource table.
struct ScriptResource
{
  std::string type;           // upper case, e.g. "PNG"
  std::string name;           // stored form, upper case, e.g. "\"BG@2X.PNG\""
  std::uint16_t language;     // the LANGUAGE in force at the statement
  std::filesystem::path file; // resolved against the search directories
  int line;
};

// One key of an accelerator table, as the table's binary entry holds it.
struct AcceleratorEntry
{
  std::uint16_t key;     // the character, or with VIRTKEY the virtual-key code
  std::uint16_t command; // the id the key sends with WM_COMMAND
  std::uint16_t flags;   // VIRTKEY 0x01, NOINVERT 0x02, SHIFT 0x04, CONTROL 0x08, ALT 0x10
  int line;
};

// A resource the script defines that the table leaves out: the system's own resource kinds
// (version block, manifest, icon, menu, dialog, accelerators) and user-defined resources whose
// data is written inline. The editor reads none of them; they are parsed and checked only.
struct SkippedResource
{
  std::string type; // "RT_VERSION", "RT_MANIFEST", ... or the user type, upper case
  std::string name; // "#1" for a numbered resource, else upper case as stored
  std::uint16_t language;
  std::filesystem::path file; // for the kinds that name a file, else empty
  int line;
  std::vector<IconImage> icon;                // an icon's images, in its file's order
  std::vector<AcceleratorEntry> accelerators; // an accelerator table's keys, in order
};

// The contents of a VERSIONINFO statement.
struct VersionInfo
{
  std::array<std::uint16_t, 4> fileVersion{};
  std::array<std::uint16_t, 4> productVersion{};
  std::uint32_t fileFlagsMask = 0;
  std::uint32_t fileFlags = 0;
  std::uint32_t fileOs = 0;
  std::uint32_t fileType = 0;
  std::uint32_t fileSubtype = 0;
  struct StringTable
  {
    std::string key; // language and code page in hex, e.g. "080904b0"
    std::vector<std::pair<std::string, std::string>> values;
  };
  std::vector<StringTable> strings;
  std::vector<std::uint16_t> translations; // VarFileInfo's pairs of language and code page
};

struct ResourceScript
{
  std::vector<ScriptResource> resources;
  std::vector<SkippedResource> skipped;
  std::optional<VersionInfo> version;
  std::vector<std::filesystem::path> includes; // quoted #include files, in the order read
};

// Parses a resource script of the form resources/main.rc uses. Preprocessing: comments,
// `#include <...>` of the system resource headers (which supply the names a script uses from
// them), `#include "..."` (looked up beside the including file, then in the search
// directories), object-like `#define`/`#undef`, `#ifdef`/`#ifndef`/`#else`/`#endif` with
// RC_INVOKED defined, and `#pragma`. Statements: `LANGUAGE primary, sub`; `name TYPE "file"`,
// kept in the table; VERSIONINFO, ICON (its file read and checked as an icon), ACCELERATORS
// (its keys read), MENU, DIALOG, DIALOGEX, RT_MANIFEST and user-defined resources with inline
// BEGIN ... END data, parsed and skipped. A quoted name or file keeps one double quote for each
// doubled one ("" escape) and adjacent quoted strings join into one, as windres reads them.
// Names and types are stored in upper case.
ResourceScript ParseResourceScript(const std::string& text, const std::string& scriptName,
                                   const std::vector<std::filesystem::path>& searchDirs);

// Reads and parses a script; its own directory is searched before searchDirs.
ResourceScript LoadResourceScript(const std::filesystem::path& scriptPath,
                                  const std::vector<std::filesystem::path>& searchDirs);
} // namespace velmo::rc
