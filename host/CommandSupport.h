#pragma once

#include "host/HostError.h"
#include "host/PluginModule.h"

#include <functional>
#include <memory>
#include <string>

namespace velmo::host
{
// Runs a command body and turns its failures into one error line on stderr
// ("velmo-host: render: ...") and the exit code.
int RunReportingErrors(const char* command, const std::function<int()>& body);

// Loads the chosen module with its reports going to stderr, and registers it.
std::unique_ptr<PluginModule> LoadAndRegisterModule(const char* command);
} // namespace velmo::host
