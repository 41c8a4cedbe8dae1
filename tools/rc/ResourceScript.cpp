#include "ResourceScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>

namespace velmo::rc
{
namespace
{
// windres and rc start with English (United States) until a LANGUAGE statement.
constexpr std::uint16_t kDefaultLanguage = 0x0409;

// The names the system resource headers define and a script may use in LANGUAGE.
struct NamedValue
{
  std::string_view name;
  unsigned value;
};
constexpr std::array kPrimaryLanguages{NamedValue{"LANG_NEUTRAL", 0x00},
                                       NamedValue{"LANG_ENGLISH", 0x09}};
constexpr std::array kSubLanguages{
    NamedValue{"SUBLANG_NEUTRAL", 0x00}, NamedValue{"SUBLANG_DEFAULT", 0x01},
    NamedValue{"SUBLANG_ENGLISH_US", 0x01}, NamedValue{"SUBLANG_ENGLISH_UK", 0x02}};

// Statements and types of the resource language that the stand-in's table cannot carry.
constexpr std::array<std::string_view, 20> kPredefinedKeywords{
    "ACCELERATORS", "BITMAP",  "CURSOR",       "DIALOG",     "DIALOGEX",
    "DLGINCLUDE",   "DLGINIT", "FONT",         "HTML",       "ICON",
    "MENU",         "MENUEX",  "MESSAGETABLE", "RCDATA",     "STRINGTABLE",
    "TEXTINCLUDE",  "TOOLBAR", "VERSIONINFO",  "DESIGNINFO", "PLUGPLAY"};

std::string Upper(std::string_view text)
{
  std::string result(text);
  for (char& c : result)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

struct Token
{
  enum class Kind
  {
    Word,
    String,
    Comma,
    End
  };
  Kind kind;
  std::string text;
  int line;
};

class Lexer
{
public:
  Lexer(const std::string& text, const std::string& scriptName)
      : mText(text), mScriptName(scriptName)
  {
  }

  Token Next()
  {
    SkipSpaceCommentsAndDirectives();
    if (mPos >= mText.size()) return {Token::Kind::End, "", mLine};
    const char c = mText[mPos];
    if (c == ',')
    {
      ++mPos;
      return {Token::Kind::Comma, ",", mLine};
    }
    if (c == '"') return ReadString();
    const std::size_t start = mPos;
    while (mPos < mText.size() && !IsSpace(mText[mPos]) && mText[mPos] != ',' && mText[mPos] != '"')
      ++mPos;
    return {Token::Kind::Word, mText.substr(start, mPos - start), mLine};
  }

  [[noreturn]] void Fail(int line, const std::string& message) const
  {
    throw ResourceScriptError(mScriptName + ":" + std::to_string(line) + ": " + message);
  }

private:
  static bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

  bool AtLineStart(std::size_t pos) const
  {
    while (pos > 0)
    {
      const char c = mText[pos - 1];
      if (c == '\n') return true;
      if (!IsSpace(c)) return false;
      --pos;
    }
    return true;
  }

  void SkipSpaceCommentsAndDirectives()
  {
    while (mPos < mText.size())
    {
      const char c = mText[mPos];
      if (c == '\n')
      {
        ++mLine;
        ++mPos;
      }
      else if (IsSpace(c))
        ++mPos;
      else if (mText.compare(mPos, 2, "//") == 0)
        mPos = std::min(mText.find('\n', mPos), mText.size());
      else if (mText.compare(mPos, 2, "/*") == 0)
      {
        const std::size_t end = mText.find("*/", mPos + 2);
        if (end == std::string::npos) Fail(mLine, "unterminated comment");
        mLine += static_cast<int>(std::count(mText.begin() + static_cast<long>(mPos),
                                             mText.begin() + static_cast<long>(end), '\n'));
        mPos = end + 2;
      }
      else if (c == '#' && AtLineStart(mPos))
        ReadDirective();
      else
        return;
    }
  }

  // Only the directives that leave the statements unchanged for this subset are accepted.
  void ReadDirective()
  {
    const std::size_t end = std::min(mText.find('\n', mPos), mText.size());
    std::string line = mText.substr(mPos, end - mPos);
    mPos = end;
    std::istringstream words(line.substr(1));
    std::string directive, argument;
    words >> directive >> argument;
    if (directive == "pragma") return;
    if (directive == "include" && argument.size() > 2 && argument.front() == '<' &&
        argument.back() == '>')
      return;
    Fail(mLine, "unsupported preprocessor line '" + line + "'");
  }

  // A quoted string followed by another one (across spaces, lines and comments) is one
  // string, as windres reads it.
  Token ReadString()
  {
    const int line = mLine;
    std::string value;
    do
    {
      ReadQuoted(value);
      SkipSpaceCommentsAndDirectives();
    } while (mPos < mText.size() && mText[mPos] == '"');
    return {Token::Kind::String, value, line};
  }

  void ReadQuoted(std::string& value)
  {
    const int line = mLine;
    ++mPos;
    while (true)
    {
      if (mPos >= mText.size() || mText[mPos] == '\n') Fail(line, "unterminated string");
      const char c = mText[mPos++];
      if (c != '"')
        value += c;
      else if (mPos < mText.size() && mText[mPos] == '"')
      {
        value += '"';
        ++mPos;
      }
      else
        return;
    }
  }

  const std::string& mText;
  const std::string& mScriptName;
  std::size_t mPos = 0;
  int mLine = 1;
};

bool IsNumber(std::string_view word)
{
  return !word.empty() && std::isdigit(static_cast<unsigned char>(word.front()));
}

template <std::size_t N>
unsigned LanguagePart(const Lexer& lexer, const Token& token,
                      const std::array<NamedValue, N>& names)
{
  if (token.kind == Token::Kind::Word)
  {
    if (IsNumber(token.text))
    {
      std::size_t used = 0;
      unsigned long value = 0;
      try
      {
        value = std::stoul(token.text, &used, 0);
      }
      catch (const std::exception&)
      {
        used = 0;
      }
      if (used == token.text.size() && value <= 0x3FF) return static_cast<unsigned>(value);
    }
    for (const NamedValue& named : names)
    {
      if (named.name == token.text) return named.value;
    }
  }
  lexer.Fail(token.line, "unknown language value '" + token.text + "'");
}

std::optional<std::filesystem::path> FindFile(const std::filesystem::path& file,
                                              const std::vector<std::filesystem::path>& dirs)
{
  if (file.is_absolute())
    return std::filesystem::is_regular_file(file) ? std::optional{file} : std::nullopt;
  for (const std::filesystem::path& dir : dirs)
  {
    const std::filesystem::path candidate = dir / file;
    if (std::filesystem::is_regular_file(candidate)) return candidate;
  }
  return std::nullopt;
}

bool IsPredefined(std::string_view upperWord)
{
  return std::find(kPredefinedKeywords.begin(), kPredefinedKeywords.end(), upperWord) !=
         kPredefinedKeywords.end();
}
} // namespace

ResourceScript ParseResourceScript(const std::string& text, const std::string& scriptName,
                                   const std::vector<std::filesystem::path>& searchDirs)
{
  Lexer lexer(text, scriptName);
  ResourceScript script;
  std::uint16_t language = kDefaultLanguage;

  for (Token token = lexer.Next(); token.kind != Token::Kind::End; token = lexer.Next())
  {
    if (token.kind == Token::Kind::Comma) lexer.Fail(token.line, "unexpected ','");

    if (token.kind == Token::Kind::Word && Upper(token.text) == "LANGUAGE")
    {
      const unsigned primary = LanguagePart(lexer, lexer.Next(), kPrimaryLanguages);
      const Token comma = lexer.Next();
      if (comma.kind != Token::Kind::Comma)
        lexer.Fail(comma.line, "expected ',' in LANGUAGE statement");
      const unsigned sub = LanguagePart(lexer, lexer.Next(), kSubLanguages);
      if (primary > 0x3FF || sub > 0x3F) lexer.Fail(token.line, "language out of range");
      language = static_cast<std::uint16_t>((sub << 10) | primary);
      continue;
    }

    // name TYPE "file"
    const Token& nameToken = token;
    if (nameToken.kind == Token::Kind::Word && IsNumber(nameToken.text))
      lexer.Fail(nameToken.line, "numbered resources are not supported: '" + nameToken.text + "'");
    if (nameToken.kind == Token::Kind::Word && IsPredefined(Upper(nameToken.text)))
      lexer.Fail(nameToken.line, "unsupported statement '" + nameToken.text + "'");

    const Token typeToken = lexer.Next();
    if (typeToken.kind == Token::Kind::End || typeToken.kind == Token::Kind::Comma)
      lexer.Fail(typeToken.line, "expected a resource type after '" + nameToken.text + "'");
    const std::string type = Upper(typeToken.text);
    if (typeToken.kind == Token::Kind::Word && (IsNumber(type) || IsPredefined(type)))
      lexer.Fail(typeToken.line, "unsupported resource type '" + typeToken.text + "'");

    const Token fileToken = lexer.Next();
    if (fileToken.kind != Token::Kind::String && fileToken.kind != Token::Kind::Word)
      lexer.Fail(typeToken.line, "expected a file name after '" + typeToken.text + "'");

    ScriptResource resource;
    resource.type = type;
    resource.name = Upper(nameToken.text);
    resource.language = language;
    resource.line = nameToken.line;
    if (resource.name.empty() || resource.type.empty())
      lexer.Fail(nameToken.line, "empty resource name or type");

    for (const ScriptResource& other : script.resources)
    {
      if (other.type == resource.type && other.name == resource.name &&
          other.language == resource.language)
        lexer.Fail(nameToken.line, "duplicate resource " + resource.type + " " + resource.name +
                                       " (first on line " + std::to_string(other.line) + ")");
    }

    const std::optional<std::filesystem::path> found = FindFile(fileToken.text, searchDirs);
    if (!found)
    {
      std::string looked;
      for (const std::filesystem::path& dir : searchDirs)
        looked += (looked.empty() ? "" : ", ") + dir.string();
      lexer.Fail(fileToken.line,
                 "cannot find resource file '" + fileToken.text + "' (looked in: " + looked + ")");
    }
    resource.file = *found;
    script.resources.push_back(std::move(resource));
  }
  return script;
}

ResourceScript LoadResourceScript(const std::filesystem::path& scriptPath,
                                  const std::vector<std::filesystem::path>& searchDirs)
{
  std::ifstream in(scriptPath, std::ios::binary);
  if (!in) throw ResourceScriptError("cannot open resource script '" + scriptPath.string() + "'");
  std::ostringstream text;
  text << in.rdbuf();

  std::vector<std::filesystem::path> dirs;
  dirs.push_back(scriptPath.parent_path().empty() ? std::filesystem::path(".")
                                                  : scriptPath.parent_path());
  dirs.insert(dirs.end(), searchDirs.begin(), searchDirs.end());
  return ParseResourceScript(text.str(), scriptPath.filename().string(), dirs);
}
} // namespace velmo::rc
