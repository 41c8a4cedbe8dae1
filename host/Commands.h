#pragma once

#include <string>

// The velmo-host subcommands. Each gets its own arguments with argv[0] the subcommand's name
// ("render"); a "--module PATH" given anywhere on the command line has been taken out already.
// Each returns the process exit code: 0 success, 2 bad input (one error line on stderr),
// 1 a failure of the module.
int RunDescribeCommand(int argc, char** argv);
int RunRenderCommand(int argc, char** argv);
int RunEditorCommand(int argc, char** argv);

// The module file the commands load: the --module PATH given, else the default (see
// DefaultModulePath).
const std::string& ChosenModulePath();
void ChooseModulePath(std::string path);

// The configuration's module file (PLUG_FILE_NAME) beside the velmo-host executable, else in
// ../module from it, else where the build put it.
std::string DefaultModulePath();

// The exit codes.
constexpr int kExitSuccess = 0;
constexpr int kExitModuleFailure = 1;
constexpr int kExitBadInput = 2;
