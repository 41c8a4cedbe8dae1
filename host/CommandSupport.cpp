/*
 * Wraps a subcommand's body so that a thrown HostError or std::exception becomes one stderr line
 * prefixed with the command's name, plus an exit code, and loads the chosen module with its report
 * lines sent to stderr in the same form.
 */
#include "host/CommandSupport.h"

#include "host/Commands.h"

#include <cstdio>
#include <exception>

namespace velmo::host
{
int RunReportingErrors(const char* command, const std::function<int()>& body)
{
  try
  {
    return body();
  }
  catch (const HostError& error)
  {
    std::fprintf(stderr, "velmo-host: %s: %s\n", command, error.what());
    // Only a HostError of kind BadInput maps to exit code 2; any other HostError counts as a
    // module failure.
    return error.GetKind() == HostError::Kind::BadInput ? kExitBadInput : kExitModuleFailure;
  }
  catch (const std::exception& error)
  {
    std::fprintf(stderr, "velmo-host: %s: %s\n", command, error.what());
    return kExitModuleFailure;
  }
}

std::unique_ptr<PluginModule> LoadAndRegisterModule(const char* command)
{
  auto module = std::make_unique<PluginModule>(ChosenModulePath());
  module->Services().SetListener(
      [command](const std::string& line)
      { std::fprintf(stderr, "velmo-host: %s: %s\n", command, line.c_str()); });
  module->Register();
  return module;
}
} // namespace velmo::host
