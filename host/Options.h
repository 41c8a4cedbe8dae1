#pragma once

#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace velmo::host
{
// The options of one velmo-host command, read in the order given: "--name VALUE" or
// "--name=VALUE" for an option with a value, "--name" alone for a flag. Each occurrence calls
// the option's handler, so the command decides whether a repeated option adds up or the last
// one wins. Anything else is bad input: "unknown option 'ARG'" (the whole argument, a flag given
// a value included), "--name needs a value" for a value missing at the end.
class OptionParser
{
public:
  using ValueHandler = std::function<void(std::string_view value)>;
  using FlagHandler = std::function<void()>;

  OptionParser& Value(std::string_view name, ValueHandler handler);
  OptionParser& Flag(std::string_view name, FlagHandler handler);

  // argv[0] is the command's name; handlers may throw, which stops the reading there.
  void Parse(int argc, char** argv) const;

private:
  struct Option
  {
    std::string_view name;
    ValueHandler onValue; // empty for a flag
    FlagHandler onFlag;
  };

  const Option* Find(std::string_view name) const;

  std::vector<Option> mOptions;
};

// A whole number in plain decimal digits with an optional '-' that fits a long long, or nothing.
std::optional<long long> ParseWholeNumber(std::string_view text);
} // namespace velmo::host
