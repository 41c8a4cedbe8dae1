// velmo-rc: compiles a resource script into the module's embedded resource table.
//   velmo-rc [-I dir]... [--depfile file] -o out.cpp script.rc

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "ResourceScript.h"
#include "ResourceSourceWriter.h"

namespace
{
// Bad command lines exit with 2, which keeps them apart from script and file errors, which exit
// with 1.
int Usage()
{
  std::cerr << "usage: velmo-rc [-I dir]... [--depfile file] -o out.cpp script.rc\n";
  return 2;
}

// Writes through a temporary file so that a failed run leaves no half-written output.
void WriteFile(const std::filesystem::path& path, const std::string& content)
{
  // The temporary file sits beside the target, so the rename only moves it within one directory.
  const std::filesystem::path temporary = path.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out << content;
    // A failed open also sets the stream's fail state, so this one check catches both an
    // unopenable file and a failed write.
    if (!out.flush())
      throw velmo::rc::ResourceScriptError("cannot write '" + temporary.string() + "'");
  }
  // std::filesystem::rename replaces an existing target and throws on failure; main catches that.
  std::filesystem::rename(temporary, path);
}
} // namespace

int main(int argc, char** argv)
{
  std::vector<std::filesystem::path> searchDirs;
  std::filesystem::path output, depfile, script;
  // A flag with no value after it fails hasValue and falls to Usage, as does a second script; for
  // example, a trailing "-o" starts with '-', so Usage runs.
  for (int i = 1; i < argc; ++i)
  {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "-I" && hasValue)
      searchDirs.emplace_back(argv[++i]);
    else if (arg == "-o" && hasValue)
      output = argv[++i];
    else if (arg == "--depfile" && hasValue)
      depfile = argv[++i];
    else if (!arg.empty() && arg[0] != '-' && script.empty())
      script = arg;
    else
      return Usage();
  }
  if (output.empty() || script.empty()) return Usage();

  try
  {
    // The script is parsed and the source built in memory before any file is written, so a script
    // error leaves the old outputs as they were.
    const velmo::rc::ResourceScript parsed = velmo::rc::LoadResourceScript(script, searchDirs);
    std::ostringstream source;
    velmo::rc::WriteResourceSource(parsed, source);
    // The output is replaced before the depfile is written, so a depfile failure still leaves the
    // new output in place.
    WriteFile(output, source.str());
    if (!depfile.empty())
    {
      std::ostringstream deps;
      velmo::rc::WriteDependencyFile(parsed, script, output, deps);
      WriteFile(depfile, deps.str());
    }
  }
  catch (const std::exception& e)
  {
    // Parse, read and write errors all end here with exit code 1.
    std::cerr << "velmo-rc: error: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
