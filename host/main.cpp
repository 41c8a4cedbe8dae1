// velmo-host: plays the AAX host against the built Velmo module.
#include "host/Commands.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr const char* kUsage =
    "usage: velmo-host [--module PATH] COMMAND [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  describe   print the module's description and host parameters as JSON\n"
    "  render     --out OUT.wav [--in IN.wav] [--set NAME=VALUE]... [--block N]\n"
    "             [--state-in FILE] [--state-out FILE] [--master-bypass]\n"
    "             render audio through a new instance (without --in: the built-in signal)\n"
    "  editor     open the editor\n"
    "\n"
    "--module PATH chooses the module file (default: Velmo.aaxplugin beside velmo-host).\n";

int BadUsage(const std::string& message)
{
  std::fprintf(stderr, "velmo-host: %s\n%s", message.c_str(), kUsage);
  return kExitBadInput;
}
} // namespace

int main(int argc, char** argv)
{
  // --module may come before or after the command; the commands never see it.
  std::vector<char*> args;
  for (int n = 1; n < argc; ++n)
  {
    if (std::strcmp(argv[n], "--module") == 0)
    {
      if (n + 1 >= argc) return BadUsage("--module needs a path");
      ChooseModulePath(argv[++n]);
    }
    else if (std::strncmp(argv[n], "--module=", 9) == 0)
      ChooseModulePath(argv[n] + 9);
    else
      args.push_back(argv[n]);
  }

  if (args.empty()) return BadUsage("no command given");
  const std::string command = args.front();
  if (command == "--help" || command == "-h" || command == "help")
  {
    std::fputs(kUsage, stdout);
    return kExitSuccess;
  }
  const int count = static_cast<int>(args.size());
  args.push_back(nullptr);
  if (command == "describe") return RunDescribeCommand(count, args.data());
  if (command == "render") return RunRenderCommand(count, args.data());
  if (command == "editor") return RunEditorCommand(count, args.data());
  return BadUsage("unknown command '" + command + "'");
}
