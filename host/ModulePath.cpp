/*
 * Decides which module file the host loads. A path set through ChooseModulePath wins. Otherwise
 * the first existing file is taken from places beside the executable and from a build-time path.
 * The result is kept for the rest of the process.
 */
#include "host/Commands.h"

#include "config/VelmoConfig.h"

#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

namespace
{
constexpr const char* kModuleFileName = PLUG_FILE_NAME;

std::optional<std::string>& ChosenPath()
{
  static std::optional<std::string> path;
  return path;
}

std::filesystem::path ExecutableFolder()
{
  std::error_code error;
  // /proc/self/exe exists on Linux; where reading it fails, the folder is empty and only the
  // build-time path is tried.
  const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path() : executable.parent_path();
}
} // namespace

std::string DefaultModulePath()
{
  const std::filesystem::path folder = ExecutableFolder();
  std::vector<std::filesystem::path> candidates;
  if (!folder.empty())
  {
    candidates.push_back(folder / kModuleFileName);
    candidates.push_back(folder.parent_path() / "module" / kModuleFileName);
  }
#ifdef VELMO_BUILT_MODULE_PATH
  candidates.emplace_back(VELMO_BUILT_MODULE_PATH);
#endif
  for (const auto& candidate : candidates)
  {
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error)) return candidate.string();
  }
  // Not found: the first place is the one named in the error.
  return candidates.empty() ? std::string(kModuleFileName) : candidates.front().string();
}

const std::string& ChosenModulePath()
{
  // The search runs only on first use when no path was chosen, and its result is kept even when it
  // names a missing file.
  if (!ChosenPath()) ChosenPath() = DefaultModulePath();
  return *ChosenPath();
}

void ChooseModulePath(std::string path)
{
  ChosenPath() = std::move(path);
}
