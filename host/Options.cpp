/*
 * Parses command-line arguments against registered value options and flags. Each occurrence is
 * handed to its handler in argument order.
 */
#include "host/Options.h"

#include "host/HostError.h"

#include <charconv>
#include <string>
#include <utility>

namespace velmo::host
{
OptionParser& OptionParser::Value(std::string_view name, ValueHandler handler)
{
  // The name is held only as a view, so its characters must outlive the parser. Find returns the
  // first match, so a name registered twice reaches only its first handler.
  mOptions.push_back({name, std::move(handler), {}});
  return *this;
}

OptionParser& OptionParser::Flag(std::string_view name, FlagHandler handler)
{
  mOptions.push_back({name, {}, std::move(handler)});
  return *this;
}

const OptionParser::Option* OptionParser::Find(std::string_view name) const
{
  for (const Option& option : mOptions)
    if (option.name == name) return &option;
  return nullptr;
}

void OptionParser::Parse(int argc, char** argv) const
{
  for (int n = 1; n < argc; ++n)
  {
    std::string_view name = argv[n];
    std::optional<std::string_view> attached;
    // Only arguments beginning with -- are split, at the first '=': --out=a=b gives the name --out
    // and the value a=b.
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos)
    {
      attached = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    // A flag given an attached value, or a name that was never registered, ends in the
    // unknown-option error.
    const Option* option = Find(name);
    if (option && option->onValue)
    {
      if (!attached && n + 1 >= argc) ThrowBadInput(std::string(name) + " needs a value");
      option->onValue(attached ? *attached : std::string_view(argv[++n]));
    }
    else if (option && !attached)
      option->onFlag();
    else
      ThrowBadInput("unknown option '" + std::string(argv[n]) + "'");
  }
}

std::optional<long long> ParseWholeNumber(std::string_view text)
{
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars takes a leading '-' but not '+' or spaces. A partial parse such as 12x, or a number
  // beyond long long, gives nothing.
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}
} // namespace velmo::host
