/*
 * Starts the host program as a child process with posix_spawnp in a scratch folder, then waits for
 * it and returns its exit code with everything it printed. The child reads stdin from /dev/null,
 * and its stdout and stderr go to hidden files in that folder, which are read back and deleted.
 * ScratchFolder creates the folder under the temp directory and removes it, with all its contents,
 * when it goes out of scope, so each test's files go with it. RunHost puts the executable's path
 * before the arguments and passes them on to RunProgram.
 */
#pragma once

// Runs the velmo-host executable the way a user does, with its output captured, in a fresh
// folder of its own.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

// The parent's environment, which RunProgram copies into the child's after the extra entries.
extern char** environ;

namespace hosttest
{
// exitCode stays -1 until a run fills it in; a child killed by a signal gets 128 plus the signal
// number.
struct CliResult
{
  int exitCode = -1;
  std::string out;
  std::string err;

  // Splits err at newlines: a trailing newline gives no empty last line, and an empty err gives no
  // lines at all.
  std::vector<std::string> ErrLines() const
  {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
};

inline std::string ReadFileText(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFileBytes(const std::filesystem::path& path, const std::string& bytes)
{
  std::ofstream(path, std::ios::binary) << bytes;
}

// A scratch folder, removed again with everything in it.
class ScratchFolder
{
public:
  ScratchFolder()
  {
    // mkdtemp overwrites the XXXXXX in place, which is why the pattern is a mutable string passed
    // through data().
    std::string pattern = (std::filesystem::temp_directory_path() / "velmo-host-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    mPath = pattern;
  }
  // Copying is deleted, so no two objects can remove the same folder.
  ~ScratchFolder() { std::filesystem::remove_all(mPath); }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::filesystem::path operator/(const std::string& name) const { return mPath / name; }
  const std::filesystem::path& Path() const { return mPath; }

  // Every entry counts, folders included, in whatever order directory_iterator yields them; the
  // tests only use the count or whether the list is empty.
  std::vector<std::string> FileNames() const
  {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(mPath))
      names.push_back(entry.path().filename().string());
    return names;
  }

private:
  std::filesystem::path mPath;
};

// A program with the arguments (argv[0] the program's path), in the folder, with the
// environment extended by NAME=VALUE entries (an entry replaces one of the same name); stdout
// and stderr go to files in the folder and are read back.
inline CliResult RunProgram(const ScratchFolder& folder, std::vector<std::string> all,
                            const std::vector<std::string>& extraEnvironment = {})
{
  // The capture files sit in the folder itself and are deleted before returning, so they never
  // appear in a later FileNames count.
  const std::string outPath = (folder.Path() / ".stdout").string();
  const std::string errPath = (folder.Path() / ".stderr").string();
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // A non-standard glibc call: the child starts inside the folder, so relative paths in the
  // arguments resolve there.
  posix_spawn_file_actions_addchdir_np(&actions, folder.Path().c_str());

  // all is taken by value, so data() gives writable buffers that stay alive until the spawn.
  std::vector<char*> argv;
  for (std::string& arg : all)
    argv.push_back(arg.data());
  argv.push_back(nullptr);

  // Extra entries come first, and a parent entry is dropped when an extra entry begins with its
  // "NAME=". For example, ASAN_OPTIONS=detect_leaks=0 takes the place of the parent's
  // ASAN_OPTIONS.
  std::vector<std::string> environment = extraEnvironment;
  for (char** entry = environ; *entry; ++entry)
  {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('=') + 1);
    bool replaced = false;
    for (const std::string& extra : extraEnvironment)
      replaced = replaced || extra.rfind(name, 0) == 0;
    if (!replaced) environment.push_back(text);
  }
  std::vector<char*> envp;
  for (std::string& entry : environment)
    envp.push_back(entry.data());
  envp.push_back(nullptr);

  pid_t pid = 0;
  // posix_spawnp searches PATH only when argv[0] contains no slash.
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start " + all.front());
  int status = 0;
  waitpid(pid, &status, 0);

  CliResult result;
  // For example, a child killed by signal 11 reports 139.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.out = ReadFileText(outPath);
  result.err = ReadFileText(errPath);
  std::filesystem::remove(outPath);
  std::filesystem::remove(errPath);
  return result;
}

// velmo-host with the arguments, as above.
inline CliResult RunHost(const ScratchFolder& folder, const std::vector<std::string>& args,
                         const std::vector<std::string>& extraEnvironment = {})
{
  std::vector<std::string> all{VELMO_HOST_EXECUTABLE};
  all.insert(all.end(), args.begin(), args.end());
  return RunProgram(folder, all, extraEnvironment);
}
} // namespace hosttest
