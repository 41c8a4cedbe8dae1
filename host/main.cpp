// velmo-host: plays the AAX host against the built Velmo module.
#include "host/Commands.h"

#include "config/VelmoConfig.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace
{
// PLUG_FILE_NAME is joined in by string-literal concatenation, so it must expand to a string
// literal. The text goes to stdout for help and to stderr after a usage error.
constexpr const char* kUsage =
    "usage: velmo-host [--module PATH] COMMAND [OPTIONS]\n"
    "\n"
    "commands:\n"
    "  describe   print the module's description and host parameters as JSON\n"
    "  render     --out OUT.wav [--in IN.wav] [--set NAME=VALUE]... [--block N]\n"
    "             [--state-in FILE] [--state-out FILE] [--master-bypass]\n"
    "             render audio through a new instance (without --in: the built-in signal)\n"
    "  editor     open the editor\n"
    "             --out FILE.png [--dpi N] [--set NAME=VALUE]... [--drag X,Y,DX,DY]...\n"
    "             [--click X,Y]... [--wheel X,Y,NOTCHES]...\n"
    "\n"
    "--module PATH chooses the module file (default: " PLUG_FILE_NAME " beside velmo-host).\n"
    "Every option also takes its value as --option=VALUE. velmo-host COMMAND --help tells more;\n"
    "velmo-host --version prints the version.\n";

constexpr const char* kDescribeHelp =
    "usage: velmo-host [--module PATH] describe\n"
    "\n"
    "Prints the module's description as JSON on stdout: the effect, its components and\n"
    "procedures, the latency in each oversampling mode, and each host parameter with its range,\n"
    "steps, unit, display texts and default.\n";

constexpr const char* kRenderHelp =
    "usage: velmo-host [--module PATH] render --out OUT.wav [OPTIONS]\n"
    "\n"
    "Renders audio through a new instance of the effect, a block at a time.\n"
    "\n"
    "  --out FILE         the rendered audio; the extension chooses the format: .wav, .w64,\n"
    "                     .aiff or .aif (32-bit float), .flac (24-bit)\n"
    "  --in FILE          the audio to render, mono or stereo, any format libsndfile reads\n"
    "                     (default: the built-in signal, four seconds of stereo at 48 kHz)\n"
    "  --set NAME=VALUE   a parameter's value in its own units, e.g. --set Gain=6; a value\n"
    "                     outside its range or between its steps is an error\n"
    "  --block N          frames per block, 1 to 1048576 (default 512)\n"
    "  --state-in FILE    restore a saved state before the settings\n"
    "  --state-out FILE   save the state after rendering\n"
    "  --master-bypass    render with the host's master bypass on\n"
    "\n"
    "The output is delayed by the latency printed on stderr (\"latency: 16\"). The files appear\n"
    "only when the render is complete. Exit status: 0 done, 2 bad input, 1 module failure.\n";

constexpr const char* kEditorHelp =
    "usage: velmo-host [--module PATH] editor --out FILE.png [OPTIONS]\n"
    "\n"
    "Opens the editor of a new instance offscreen, performs the gestures in order and writes\n"
    "what its window shows as a PNG file.\n"
    "\n"
    "  --out FILE.png         the screenshot\n"
    "  --dpi N                the parent window's dpi, 24 to 960 (default 96)\n"
    "  --set NAME=VALUE       a parameter's value in its own units, as for render\n"
    "  --drag X,Y,DX,DY       press at X,Y in editor pixels and move by DX,DY\n"
    "  --click X,Y            click at X,Y\n"
    "  --wheel X,Y,NOTCHES    turn the wheel at X,Y by whole notches\n"
    "\n"
    "Exit status: 0 done, 2 bad input, 1 module failure.\n";

// Writes the message and then the whole usage to stderr. It returns kExitBadInput so that main can
// return its result directly.
int BadUsage(const std::string& message)
{
  std::fprintf(stderr, "velmo-host: %s\n%s", message.c_str(), kUsage);
  return kExitBadInput;
}

// Only these exact spellings count, so "--help=1" is passed on to the command like any other
// option.
bool IsHelp(const char* arg)
{
  return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
}
} // namespace

int main(int argc, char** argv)
{
  // --module may come before or after the command; the commands never see it.
  std::vector<char*> args;
  // Starts at 1 to skip the program name. A --module pair is removed wherever it appears, so
  // "render --module m --out a.wav" leaves args as render, --out, a.wav.
  for (int n = 1; n < argc; ++n)
  {
    if (std::strcmp(argv[n], "--module") == 0)
    {
      // Checked before the increment so that a trailing --module is reported instead of reading
      // the null pointer at argv[argc].
      if (n + 1 >= argc) return BadUsage("--module needs a path");
      // The pre-increment consumes the path, so the loop does not scan it again as an ordinary
      // argument.
      ChooseModulePath(argv[++n]);
    }
    else if (std::strncmp(argv[n], "--module=", 9) == 0)
      ChooseModulePath(argv[n] + 9);
    else
      args.push_back(argv[n]);
  }

  // Also reached when the only arguments were a --module pair.
  if (args.empty()) return BadUsage("no command given");
  const std::string command = args.front();
  // The global help and --version are recognised only in the command position.
  if (command == "--help" || command == "-h" || command == "help")
  {
    std::fputs(kUsage, stdout);
    return kExitSuccess;
  }
  if (command == "--version")
  {
    std::printf("velmo-host %s\n", VELMO_VERSION);
    return kExitSuccess;
  }

  struct Command
  {
    const char* name;
    int (*run)(int, char**);
    const char* help;
  };
  // Each entry pairs a command name with its runner and with the text printed for its --help.
  static constexpr Command kCommands[] = {{"describe", RunDescribeCommand, kDescribeHelp},
                                          {"render", RunRenderCommand, kRenderHelp},
                                          {"editor", RunEditorCommand, kEditorHelp}};
  for (const Command& c : kCommands)
  {
    if (command != c.name) continue;
    // The scan starts after the command name. It runs before the command, so --help anywhere wins
    // over the other options, even malformed ones.
    for (std::size_t n = 1; n < args.size(); ++n)
      if (IsHelp(args[n]))
      {
        std::fputs(c.help, stdout);
        return kExitSuccess;
      }
    // The count includes the command name at index 0, the way argc counts the program name, so
    // each runner reads its options from index 1.
    const int count = static_cast<int>(args.size());
    // The terminating nullptr keeps the argv[argc] == nullptr convention. It is pushed after the
    // count is taken so it is not counted. data() is read after the push because the push may
    // reallocate.
    args.push_back(nullptr);
    return c.run(count, args.data());
  }
  // One line: the whole usage would bury the mistake.
  std::fprintf(stderr, "velmo-host: unknown command '%s' (velmo-host --help lists them)\n",
               command.c_str());
  // Reached only when no table entry matched the command.
  return kExitBadInput;
}
