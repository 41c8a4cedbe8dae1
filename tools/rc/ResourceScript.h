#pragma once

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmo::rc
{
// A fault in a resource script, with the place it was found ("main.rc:4: ...").
class ResourceScriptError : public std::runtime_error
{
public:
  using std::runtime_error::runtime_error;
};

// One user-defined resource statement: `name TYPE "file"`.
struct ScriptResource
{
  std::string type;           // upper case, e.g. "PNG"
  std::string name;           // stored form, upper case, e.g. "\"BG@2X.PNG\""
  std::uint16_t language;     // the LANGUAGE in force at the statement
  std::filesystem::path file; // resolved against the search directories
  int line;
};

struct ResourceScript
{
  std::vector<ScriptResource> resources;
};

// Parses a resource script of the form resources/main.rc uses: comments, `#include <...>`
// of the system resource headers (which only supply the LANG_ and SUBLANG_ names),
// `#pragma`, `LANGUAGE primary, sub` and `name TYPE "file"` lines, where a quoted name or
// file keeps one double quote for each doubled one ("" escape) and adjacent quoted strings
// join into one, as windres reads them. A relative file name is looked up in each search
// directory in order. Names and types are stored in upper case.
ResourceScript ParseResourceScript(const std::string& text, const std::string& scriptName,
                                   const std::vector<std::filesystem::path>& searchDirs);

// Reads and parses a script; its own directory is searched before searchDirs.
ResourceScript LoadResourceScript(const std::filesystem::path& scriptPath,
                                  const std::vector<std::filesystem::path>& searchDirs);
} // namespace velmo::rc
