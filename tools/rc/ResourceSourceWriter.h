#pragma once

#include <ostream>

#include "ResourceScript.h"

namespace velmo::rc
{
// Writes a C++ translation unit that defines `gWin32ModuleResources` (win32_module.h) with the
// bytes of every resource of the script's table; the skipped ones are named in a comment. The bytes
// go into string literals, which compilers read far faster than lists of integers.
void WriteResourceSource(const ResourceScript& script, std::ostream& out);

// Writes a Make-style dependency file: the output depends on the script, the files it
// includes and every file its resources name.
void WriteDependencyFile(const ResourceScript& script, const std::filesystem::path& scriptPath,
                         const std::filesystem::path& output, std::ostream& out);
} // namespace velmo::rc
