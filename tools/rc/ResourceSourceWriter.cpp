#include "ResourceSourceWriter.h"

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace velmo::rc
{
namespace
{
constexpr std::size_t kLiteralLineLength = 96;

std::vector<unsigned char> ReadBytes(const ScriptResource& resource)
{
  std::ifstream in(resource.file, std::ios::binary);
  if (!in) throw ResourceScriptError("cannot read resource file '" + resource.file.string() + "'");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A C++ string literal that holds the text exactly (quotes and backslashes escaped).
std::string CppQuoted(const std::string& text)
{
  std::string out = "\"";
  for (const char c : text)
  {
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Printable bytes stand for themselves; every other byte is a three-digit octal escape, which
// cannot run into the character that follows it.
void WriteByteLiteral(const std::vector<unsigned char>& bytes, std::ostream& out)
{
  std::string line = "    \"";
  for (const unsigned char b : bytes)
  {
    if (b >= 0x20 && b < 0x7F && b != '"' && b != '\\' && b != '?')
      line += static_cast<char>(b);
    else
    {
      const char escape[] = {'\\', static_cast<char>('0' + (b >> 6)),
                             static_cast<char>('0' + ((b >> 3) & 7)),
                             static_cast<char>('0' + (b & 7))};
      line.append(escape, sizeof escape);
    }
    if (line.size() >= kLiteralLineLength)
    {
      out << line << "\"\n";
      line = "    \"";
    }
  }
  out << line << "\"";
}

std::string MakeEscaped(const std::string& path)
{
  std::string out;
  for (const char c : path)
  {
    if (c == ' ' || c == '#' || c == '\\') out += '\\';
    if (c == '$') out += '$';
    out += c;
  }
  return out;
}
} // namespace

void WriteResourceSource(const ResourceScript& script, std::ostream& out)
{
  out << "// Made by velmo-rc from the resource script; do not edit.\n";
  for (const SkippedResource& skipped : script.skipped)
    out << "// Not in the table (the editor never reads it): " << skipped.type << " "
        << skipped.name << "\n";
  out << "#include \"win32_module.h\"\n\n"
         "namespace\n{\n";

  std::vector<std::size_t> sizes;
  for (std::size_t i = 0; i < script.resources.size(); ++i)
  {
    const ScriptResource& resource = script.resources[i];
    const std::vector<unsigned char> bytes = ReadBytes(resource);
    if (bytes.size() > 0xFFFFFFFFu)
      throw ResourceScriptError("resource file too large: '" + resource.file.string() + "'");
    sizes.push_back(bytes.size());
    // One more element than bytes, for the literal's terminating zero.
    out << "// " << resource.type << " " << resource.name << "\n"
        << "const BYTE kResource" << i << "[" << bytes.size() << " + 1] =\n";
    WriteByteLiteral(bytes, out);
    out << ";\n\n";
  }

  if (script.resources.empty())
  {
    out << "} // namespace\n\n"
           "extern const Win32ResourceTable gWin32ModuleResources = {nullptr, 0};\n";
    return;
  }

  out << "const Win32Resource kEntries[] = {\n";
  for (std::size_t i = 0; i < script.resources.size(); ++i)
  {
    const ScriptResource& resource = script.resources[i];
    out << "    {" << CppQuoted(resource.type) << ", " << CppQuoted(resource.name) << ", "
        << resource.language << ", kResource" << i << ", " << sizes[i] << "},\n";
  }
  out << "};\n"
         "} // namespace\n\n"
         "extern const Win32ResourceTable gWin32ModuleResources = {kEntries, "
      << script.resources.size() << "};\n";
}

void WriteDependencyFile(const ResourceScript& script, const std::filesystem::path& scriptPath,
                         const std::filesystem::path& output, std::ostream& out)
{
  out << MakeEscaped(std::filesystem::absolute(output).string()) << ":";
  out << " \\\n  " << MakeEscaped(std::filesystem::absolute(scriptPath).string());
  std::vector<std::filesystem::path> inputs = script.includes;
  for (const ScriptResource& resource : script.resources)
    inputs.push_back(resource.file);
  for (const SkippedResource& skipped : script.skipped)
  {
    if (!skipped.file.empty()) inputs.push_back(skipped.file);
  }
  for (const std::filesystem::path& input : inputs)
    out << " \\\n  " << MakeEscaped(std::filesystem::absolute(input).string());
  out << "\n";
}
} // namespace velmo::rc
