#include "ResourceScript.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string_view>

namespace velmo::rc
{
namespace
{
// windres and rc start with English (United States) until a LANGUAGE statement.
constexpr std::uint16_t kDefaultLanguage = 0x0409;

// Deep enough for any real chain of headers, shallow enough to stop an include loop.
constexpr int kMaxIncludeDepth = 32;

// The names the system resource headers define and a script may use in LANGUAGE.
struct NamedValue
{
  std::string_view name;
  unsigned value;
};
// Looked up only when a LANGUAGE value is a bare word; after a system include the same names are
// macros and reach LanguagePart already as numbers. Matching is case-sensitive.
constexpr std::array kPrimaryLanguages{NamedValue{"LANG_NEUTRAL", 0x00},
                                       NamedValue{"LANG_ENGLISH", 0x09}};
// SUBLANG_DEFAULT and SUBLANG_ENGLISH_US share one value, so either spelling gives the same
// language.
constexpr std::array kSubLanguages{
    NamedValue{"SUBLANG_NEUTRAL", 0x00}, NamedValue{"SUBLANG_DEFAULT", 0x01},
    NamedValue{"SUBLANG_ENGLISH_US", 0x01}, NamedValue{"SUBLANG_ENGLISH_UK", 0x02}};

// What `#include <winresrc.h>` gives a script here: the names, with the values of the
// Windows headers, that a version block, a manifest and a LANGUAGE statement use.
struct SystemDefine
{
  std::string_view name;
  std::string_view value;
};
// Copied into the macro table by an include of any of kSystemHeaders, overwriting a script macro
// of the same name; the L suffixes stay in the bodies and ParseNumber strips them when the parser
// reads them.
constexpr std::array kSystemDefines{
    SystemDefine{"LANG_NEUTRAL", "0x00"},
    SystemDefine{"LANG_ENGLISH", "0x09"},
    SystemDefine{"SUBLANG_NEUTRAL", "0x00"},
    SystemDefine{"SUBLANG_DEFAULT", "0x01"},
    SystemDefine{"SUBLANG_ENGLISH_US", "0x01"},
    SystemDefine{"SUBLANG_ENGLISH_UK", "0x02"},
    SystemDefine{"VS_VERSION_INFO", "1"},
    SystemDefine{"VS_FFI_FILEFLAGSMASK", "0x0000003FL"},
    SystemDefine{"VS_FF_DEBUG", "0x00000001L"},
    SystemDefine{"VS_FF_PRERELEASE", "0x00000002L"},
    SystemDefine{"VOS__WINDOWS32", "0x00000004L"},
    SystemDefine{"VOS_NT_WINDOWS32", "0x00040004L"},
    SystemDefine{"VFT_APP", "0x00000001L"},
    SystemDefine{"VFT_DLL", "0x00000002L"},
    SystemDefine{"VFT2_UNKNOWN", "0x00000000L"},
    SystemDefine{"RT_MANIFEST", "24"},
    SystemDefine{"CREATEPROCESS_MANIFEST_RESOURCE_ID", "1"},
    SystemDefine{"ISOLATIONAWARE_MANIFEST_RESOURCE_ID", "2"},
};
// Only these names are accepted in #include <...>; each one brings in the same kSystemDefines, and
// nothing is read from disk.
constexpr std::array<std::string_view, 5> kSystemHeaders{"winresrc.h", "winres.h", "windows.h",
                                                         "winver.h", "winuser.h"};

// A numeric resource type is accepted only when it equals this, which is also what RT_MANIFEST
// expands to after a system include.
constexpr unsigned kManifestType = 24; // RT_MANIFEST

// An accelerator's options, as the flags of its binary entry.
struct AcceleratorOption
{
  std::string_view name;
  std::uint16_t flag;
};
// Named so ParseAcceleratorEntry can test these bits; NOINVERT and ALT only add their bits, and
// ASCII adds none and is remembered separately so it can be refused together with VIRTKEY.
constexpr std::uint16_t kVirtKey = 0x01;
constexpr std::uint16_t kShift = 0x04;
constexpr std::uint16_t kControl = 0x08;
constexpr std::array kAcceleratorOptions{
    AcceleratorOption{"VIRTKEY", kVirtKey}, AcceleratorOption{"ASCII", 0},
    AcceleratorOption{"NOINVERT", 0x02},    AcceleratorOption{"SHIFT", kShift},
    AcceleratorOption{"CONTROL", kControl}, AcceleratorOption{"ALT", 0x10}};

// Statements and types of the resource language that this compiler does not read.
constexpr std::array<std::string_view, 14> kUnsupportedKeywords{
    "BITMAP",       "CURSOR", "DLGINCLUDE",  "DLGINIT",     "FONT",    "HTML",       "MENUEX",
    "MESSAGETABLE", "RCDATA", "STRINGTABLE", "TEXTINCLUDE", "TOOLBAR", "DESIGNINFO", "PLUGPLAY"};

// The statements that define a resource the table leaves out, with the type they make.
struct SkippedKind
{
  std::string_view keyword;
  std::string_view type;
};
// A resource whose type word is one of these keywords is recorded under the mapped type, so a
// DIALOG and a DIALOGEX with the same name and language collide in CheckUnique.
constexpr std::array kSkippedKinds{
    SkippedKind{"VERSIONINFO", "RT_VERSION"}, SkippedKind{"ICON", "RT_GROUP_ICON"},
    SkippedKind{"MENU", "RT_MENU"},           SkippedKind{"DIALOG", "RT_DIALOG"},
    SkippedKind{"DIALOGEX", "RT_DIALOG"},     SkippedKind{"ACCELERATORS", "RT_ACCELERATOR"}};

// Upper-cases byte by byte; the cast to unsigned char keeps bytes above 0x7F from reaching toupper
// as negative values.
std::string Upper(std::string_view text)
{
  std::string result(text);
  for (char& c : result)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return result;
}

bool IsSpace(char c)
{
  return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool IsOperator(char c)
{
  return std::string_view("|&+~(){}").find(c) != std::string_view::npos;
}

// A C-style name of letters, digits and underscores that does not start with a digit; used for
// #ifdef, #ifndef and #define names.
bool IsIdentifier(std::string_view word)
{
  if (word.empty() || std::isdigit(static_cast<unsigned char>(word.front()))) return false;
  return std::all_of(word.begin(), word.end(),
                     [](char c)
                     { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Only the first character is tested, so "12abc" counts as a number here and is then refused by
// ParseNumber.
bool IsNumber(std::string_view word)
{
  return !word.empty() && std::isdigit(static_cast<unsigned char>(word.front()));
}

// A number as the resource language writes it: decimal or 0x hex, with an optional L or U.
std::optional<unsigned long> ParseNumber(std::string_view word)
{
  // Strips any run of L, l, U and u from the end, so "0x3FUL" and "1L" both parse; a lone "L"
  // becomes empty and fails IsNumber.
  while (!word.empty() &&
         (word.back() == 'L' || word.back() == 'l' || word.back() == 'U' || word.back() == 'u'))
    word.remove_suffix(1);
  if (!IsNumber(word)) return std::nullopt;
  const std::string text(word);
  std::size_t used = 0;
  unsigned long value = 0;
  try
  {
    // Base 0 lets stoul pick the radix from the prefix: "0x1F" gives 31, and a leading zero
    // selects octal, so "010" gives 8 while "09" stops after the 0 and is refused below.
    value = std::stoul(text, &used, 0);
  }
  catch (const std::exception&)
  {
    return std::nullopt;
  }
  // Trailing characters and values beyond 32 bits are refused, so every result fits a uint32_t.
  if (used != text.size() || value > 0xFFFFFFFFul) return std::nullopt;
  return value;
}

std::string Trim(std::string_view text)
{
  while (!text.empty() && IsSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back()))
    text.remove_suffix(1);
  return std::string(text);
}

// One lexical unit; file is the name the lexer was given (only the file name for included files)
// and line is where the token was read, which Fail puts into messages.
struct Token
{
  // End marks the end of input; once the Parser reaches it, Parser::Next keeps returning it.
  enum class Kind
  {
    Word,
    String,
    Comma,
    Operator,
    End
  };
  Kind kind;
  std::string text;
  std::string file;
  int line;
};

// Every diagnostic has the form "file:line: message", for example "app.rc:12: unexpected ','".
[[noreturn]] void Fail(const std::string& file, int line, const std::string& message)
{
  throw ResourceScriptError(file + ":" + std::to_string(line) + ": " + message);
}

[[noreturn]] void Fail(const Token& token, const std::string& message)
{
  Fail(token.file, token.line, message);
}

// An absolute path is used only if it is an existing regular file; a relative one is tried against
// each directory in order and the first hit wins, so earlier directories take precedence.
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

// Binary mode keeps the bytes unchanged, so ReadIcon sees the icon exactly as stored; script text
// keeps its \r\n, and the lexer skips the \r as white space.
std::string ReadText(const std::filesystem::path& path)
{
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ResourceScriptError("cannot open '" + path.string() + "'");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Splits text into tokens. With directives on, a '#' at the start of a line hands the whole
// (continued) line to the callback, and the callback decides whether the text that follows is
// read at all (conditional sections).
class Lexer
{
public:
  // Holds a reference to text, not a copy, so the string must outlive the lexer; firstLine lets a
  // macro body be lexed with the line of the macro's use.
  Lexer(const std::string& text, std::string fileName, int firstLine = 1)
      : mText(text), mFile(std::move(fileName)), mLine(firstLine)
  {
  }

  // Directive lines are recognised before isActive is consulted, so #else and #endif can end an
  // inactive section; other text in such a section is dropped a line at a time.
  template <class OnDirective, class IsActive>
  Token Next(OnDirective&& onDirective, IsActive&& isActive)
  {
    while (true)
    {
      SkipSpaceAndComments();
      if (mPos >= mText.size()) return {Token::Kind::End, "", mFile, mLine};
      if (mText[mPos] == '#' && AtLineStart(mPos))
      {
        const int line = mLine;
        onDirective(ReadDirectiveLine(), line);
        continue;
      }
      if (!isActive())
      {
        SkipLine();
        continue;
      }
      return ReadToken();
    }
  }

  // The form used for macro bodies: a directive there is an error, and all text is active.
  Token Next()
  {
    return Next([this](const std::string&, int line) { Fail(mFile, line, "unexpected '#'"); },
                [] { return true; });
  }

private:
  // True when only white space lies between pos and the previous newline or the start of text, so
  // an indented # still starts a directive while a # after other text does not.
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

  // Stops at the newline rather than past it, so SkipSpaceAndComments still counts that line.
  void SkipLine()
  {
    const std::size_t end = mText.find('\n', mPos);
    mPos = end == std::string::npos ? mText.size() : end;
  }

  // Counts every newline it passes, including those inside block comments, so mLine stays the line
  // of the next token.
  void SkipSpaceAndComments()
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
        SkipLine();
      else if (mText.compare(mPos, 2, "/*") == 0)
      {
        const std::size_t end = mText.find("*/", mPos + 2);
        if (end == std::string::npos) Fail(mFile, mLine, "unterminated comment");
        mLine += static_cast<int>(std::count(mText.begin() + static_cast<long>(mPos),
                                             mText.begin() + static_cast<long>(end), '\n'));
        mPos = end + 2;
      }
      else
        return;
    }
  }

  // The directive without its '#', continuation lines joined; the position moves past it.
  std::string ReadDirectiveLine()
  {
    // Skips the '#' and leaves the closing newline for SkipSpaceAndComments to count; a backslash
    // just before a newline joins the next line with a space and still advances mLine, and
    // comments on the line stay in the text.
    std::string line;
    ++mPos;
    while (mPos < mText.size() && mText[mPos] != '\n')
    {
      if (mText[mPos] == '\\' && mPos + 1 < mText.size() && mText[mPos + 1] == '\n')
      {
        mPos += 2;
        ++mLine;
        line += ' ';
        continue;
      }
      line += mText[mPos++];
    }
    return line;
  }

  // Commas and the characters |&+~(){} are one-character tokens; a word runs until white space,
  // one of those, a quote or a comment start, so A|B gives three tokens.
  Token ReadToken()
  {
    const char c = mText[mPos];
    if (c == ',' || IsOperator(c))
    {
      ++mPos;
      return {c == ',' ? Token::Kind::Comma : Token::Kind::Operator, std::string(1, c), mFile,
              mLine};
    }
    if (c == '"') return {Token::Kind::String, ReadQuoted(), mFile, mLine};
    const std::size_t start = mPos;
    while (mPos < mText.size() && !IsSpace(mText[mPos]) && mText[mPos] != ',' &&
           mText[mPos] != '"' && !IsOperator(mText[mPos]) && mText.compare(mPos, 2, "//") != 0 &&
           mText.compare(mPos, 2, "/*") != 0)
      ++mPos;
    return {Token::Kind::Word, mText.substr(start, mPos - start), mFile, mLine};
  }

  // Two quote marks in a row inside a string give one quote character; backslashes are kept as
  // written, and a string may not run past the end of its line.
  std::string ReadQuoted()
  {
    std::string value;
    ++mPos;
    while (true)
    {
      if (mPos >= mText.size() || mText[mPos] == '\n') Fail(mFile, mLine, "unterminated string");
      const char c = mText[mPos++];
      if (c != '"')
        value += c;
      else if (mPos < mText.size() && mText[mPos] == '"')
      {
        value += '"';
        ++mPos;
      }
      else
        return value;
    }
  }

  const std::string& mText;
  std::string mFile;
  std::size_t mPos = 0;
  int mLine;
};

// Reads a script and the files it includes into one stream of tokens with the macros
// expanded and adjacent strings joined.
class Preprocessor
{
public:
  // Keeps a reference to searchDirs, which must outlive the preprocessor.
  explicit Preprocessor(const std::vector<std::filesystem::path>& searchDirs)
      : mSearchDirs(searchDirs)
  {
    // Lets headers written for a resource compiler take their RC_INVOKED branches in #ifdef tests.
    mMacros["RC_INVOKED"] = {"1"}; // resource compilers define it; headers test it
  }

  void Read(const std::string& text, const std::string& fileName,
            const std::optional<std::filesystem::path>& dir, int depth)
  {
    struct Conditional
    {
      bool active;
      bool sawElse;
      int line;
    };
    // Text is read only when every open conditional is active, so a true #ifdef nested inside a
    // false one stays inactive.
    std::vector<Conditional> conditionals;
    const auto active = [&]
    {
      return std::all_of(conditionals.begin(), conditionals.end(),
                         [](const Conditional& c) { return c.active; });
    };

    Lexer lexer(text, fileName);
    const auto onDirective = [&](const std::string& line, int lineNumber)
    {
      std::istringstream words(line);
      std::string directive;
      words >> directive;
      std::string rest;
      std::getline(words, rest);
      rest = Trim(rest);
      const auto fail = [&](const std::string& message) { Fail(fileName, lineNumber, message); };

      // Tested when met; one inside an inactive section is still pushed, so that its #endif pops
      // its own entry and not the outer one.
      if (directive == "ifdef" || directive == "ifndef")
      {
        if (!IsIdentifier(rest)) fail("expected a name after #" + directive);
        const bool defined = mMacros.count(rest) != 0;
        conditionals.push_back({directive == "ifdef" ? defined : !defined, false, lineNumber});
        return;
      }
      if (directive == "else" || directive == "endif")
      {
        if (conditionals.empty()) fail("#" + directive + " without #ifdef or #ifndef");
        if (directive == "endif")
          conditionals.pop_back();
        else
        {
          if (conditionals.back().sawElse) fail("second #else");
          // Flips only the innermost conditional; whether text is read still depends on the outer
          // ones.
          conditionals.back().active = !conditionals.back().active;
          conditionals.back().sawElse = true;
        }
        return;
      }
      // The remaining directives take effect only in active sections; in inactive ones they are
      // ignored without being checked.
      if (!active()) return;

      if (directive == "pragma")
      {
        // Stored by canonical path so a later #include of the same file under another spelling is
        // skipped; without a directory, as for a script given as text, nothing is recorded.
        if (rest == "once" && dir) mOnce.insert(std::filesystem::weakly_canonical(*dir / fileName));
        return;
      }
      if (directive == "define")
      {
        // The name ends at the first character that is not a letter, digit or underscore: "#define
        // IDI_APP 101" gives IDI_APP with body "101", while a '(' right after the name means a
        // function-like macro and is refused.
        std::size_t end = 0;
        while (end < rest.size() &&
               (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_'))
          ++end;
        const std::string name = rest.substr(0, end);
        if (!IsIdentifier(name)) fail("expected a name after #define");
        if (end < rest.size() && rest[end] == '(')
          fail("function-like macro '" + name + "' is not supported");
        // Redefining a name replaces its body without a warning.
        mMacros[name] = {Trim(std::string_view(rest).substr(end))};
        return;
      }
      if (directive == "undef")
      {
        // Undefining a name that is not defined does nothing.
        mMacros.erase(rest);
        return;
      }
      if (directive == "include")
      {
        Include(rest, fileName, lineNumber, dir, depth);
        return;
      }
      fail("unsupported preprocessor line '#" + line + "'");
    };

    // Tokens pass through Emit as they are read, so a macro is expanded with the definitions in
    // force at that point of the file.
    for (Token token = lexer.Next(onDirective, active); token.kind != Token::Kind::End;
         token = lexer.Next(onDirective, active))
      Emit(std::move(token), {});
    // Reports the line of the innermost conditional that was left open.
    if (!conditionals.empty())
      Fail(fileName, conditionals.back().line, "#ifdef or #ifndef without #endif");
  }

  std::vector<Token> tokens;
  std::vector<std::filesystem::path> includes;

private:
  // Only an object-like body: the trimmed text after the name.
  struct Macro
  {
    std::string body;
  };

  void Include(const std::string& argument, const std::string& fileName, int line,
               const std::optional<std::filesystem::path>& dir, int depth)
  {
    // Angle brackets name a built-in header that only defines macros, while quotes name a real
    // file.
    if (argument.size() > 2 && argument.front() == '<' && argument.back() == '>')
    {
      const std::string header = argument.substr(1, argument.size() - 2);
      if (std::find(kSystemHeaders.begin(), kSystemHeaders.end(), header) == kSystemHeaders.end())
        Fail(fileName, line, "unsupported system header <" + header + ">");
      for (const SystemDefine& define : kSystemDefines)
        mMacros[std::string(define.name)] = {std::string(define.value)};
      return;
    }
    if (argument.size() < 2 || argument.front() != '"' || argument.back() != '"')
      Fail(fileName, line, "unsupported preprocessor line '#include " + argument + "'");
    const std::string name = argument.substr(1, argument.size() - 2);

    // Quoted names are looked for first beside the including file, then in the search directories.
    std::vector<std::filesystem::path> dirs;
    if (dir) dirs.push_back(*dir);
    dirs.insert(dirs.end(), mSearchDirs.begin(), mSearchDirs.end());
    const std::optional<std::filesystem::path> found = FindFile(name, dirs);
    if (!found) Fail(fileName, line, "cannot find include file '" + name + "'");
    // The depth is checked only after the file is found, so a missing file is reported as missing
    // even at the limit; the script itself is depth 0.
    if (depth >= kMaxIncludeDepth) Fail(fileName, line, "includes nested too deeply");
    if (mOnce.count(std::filesystem::weakly_canonical(*found)) != 0) return;

    includes.push_back(*found);
    // The included tokens are appended at this point, so they come between the tokens before and
    // after the #include line.
    Read(ReadText(*found), found->filename().string(), found->parent_path(), depth + 1);
  }

  // Expands a macro where it is used; a macro met again inside its own expansion stays a word.
  void Emit(Token token, std::set<std::string> expanding)
  {
    // Only Word tokens expand. The expanding set is passed by value and holds only the macros on
    // the current path: with #define A B and #define B A, A expands to B, and the A inside it
    // stays a word.
    const auto macro = mMacros.find(token.text);
    if (token.kind == Token::Kind::Word && macro != mMacros.end() &&
        expanding.count(token.text) == 0)
    {
      expanding.insert(token.text);
      // The body is lexed afresh at each use, and every token it yields takes the use's line, so
      // errors point at the script rather than at the #define.
      Lexer body(macro->second.body, token.file, token.line);
      for (Token t = body.Next(); t.kind != Token::Kind::End; t = body.Next())
      {
        t.line = token.line;
        Emit(std::move(t), expanding);
      }
      return;
    }
    // A quoted string followed by another one (across spaces, lines and comments) is one
    // string, as windres reads it.
    if (token.kind == Token::Kind::String && !tokens.empty() &&
        tokens.back().kind == Token::Kind::String)
    {
      // Joining looks at the last emitted token, whichever file or macro it came from.
      tokens.back().text += token.text;
      return;
    }
    tokens.push_back(std::move(token));
  }

  const std::vector<std::filesystem::path>& mSearchDirs;
  std::map<std::string, Macro> mMacros;
  std::set<std::filesystem::path> mOnce;
};

// A number up to 0x3FF or one of the given names; names are tried only when the word is not such a
// number, and anything else fails.
template <std::size_t N>
unsigned LanguagePart(const Token& token, const std::array<NamedValue, N>& names)
{
  if (token.kind == Token::Kind::Word)
  {
    if (const std::optional<unsigned long> value = ParseNumber(token.text);
        value && *value <= 0x3FF)
      return static_cast<unsigned>(*value);
    for (const NamedValue& named : names)
    {
      if (named.name == token.text) return named.value;
    }
  }
  Fail(token, "unknown language value '" + token.text + "'");
}

class Parser
{
public:
  Parser(const std::vector<Token>& tokens, const std::vector<std::filesystem::path>& searchDirs)
      : mTokens(tokens), mSearchDirs(searchDirs)
  {
  }

  // A resource statement must start with its name, so a keyword such as ICON or STRINGTABLE in
  // first position is refused; LANGUAGE applies to every resource after it, across included files,
  // until the next LANGUAGE.
  void Parse(ResourceScript& script)
  {
    for (Token token = Next(); token.kind != Token::Kind::End; token = Next())
    {
      if (token.kind == Token::Kind::Comma || token.kind == Token::Kind::Operator)
        Fail(token, "unexpected '" + token.text + "'");
      const std::string word = Upper(token.text);
      if (token.kind == Token::Kind::Word && word == "LANGUAGE")
      {
        ParseLanguage();
        continue;
      }
      if (token.kind == Token::Kind::Word && (IsUnsupported(word) || SkippedTypeOf(word)))
        Fail(token, "unsupported statement '" + token.text + "'");
      ParseResource(token, script);
    }
  }

private:
  // Clamped to the last token, which Parse makes End, so reading past the end keeps returning End;
  // the token list must not be empty.
  const Token& Peek() const { return mTokens[std::min(mPos, mTokens.size() - 1)]; }

  // Returns a copy and advances unless already on the last token.
  Token Next()
  {
    const Token& token = Peek();
    if (mPos < mTokens.size()) ++mPos;
    return token;
  }

  static bool IsWord(const Token& token, std::string_view upperWord)
  {
    return token.kind == Token::Kind::Word && Upper(token.text) == upperWord;
  }
  // BEGIN/END and braces are interchangeable, and the keywords match in any case.
  static bool IsOpen(const Token& token)
  {
    return IsWord(token, "BEGIN") || (token.kind == Token::Kind::Operator && token.text == "{");
  }
  static bool IsClose(const Token& token)
  {
    return IsWord(token, "END") || (token.kind == Token::Kind::Operator && token.text == "}");
  }
  static bool IsUnsupported(std::string_view upperWord)
  {
    return std::find(kUnsupportedKeywords.begin(), kUnsupportedKeywords.end(), upperWord) !=
           kUnsupportedKeywords.end();
  }
  static std::optional<std::string_view> SkippedTypeOf(std::string_view upperWord)
  {
    for (const SkippedKind& kind : kSkippedKinds)
    {
      if (kind.keyword == upperWord) return kind.type;
    }
    return std::nullopt;
  }

  // The sub-language must fit six bits, checked below; the primary part already fits ten bits
  // through LanguagePart. Example: LANG_ENGLISH, SUBLANG_ENGLISH_UK gives (0x02 << 10) | 0x09 =
  // 0x0809.
  void ParseLanguage()
  {
    const unsigned primary = LanguagePart(Next(), kPrimaryLanguages);
    const Token comma = Next();
    if (comma.kind != Token::Kind::Comma) Fail(comma, "expected ',' in LANGUAGE statement");
    const Token subToken = Next();
    const unsigned sub = LanguagePart(subToken, kSubLanguages);
    if (sub > 0x3F) Fail(subToken, "language out of range");
    mLanguage = static_cast<std::uint16_t>((sub << 10) | primary);
  }

  // `|`, `+` and `&` from left to right, `~` and parentheses: what the fixed part of a
  // version block is written with.
  unsigned long Expression()
  {
    // The three operators have no precedence, so 1 | 2 & 3 is (1 | 2) & 3 = 3; each step is cut to
    // 32 bits, so an overflowing sum wraps.
    unsigned long value = Primary();
    while (Peek().kind == Token::Kind::Operator &&
           (Peek().text == "|" || Peek().text == "+" || Peek().text == "&"))
    {
      const std::string op = Next().text;
      const unsigned long right = Primary();
      value = op == "|" ? (value | right) : op == "+" ? (value + right) : (value & right);
      value &= 0xFFFFFFFFul;
    }
    return value;
  }

  unsigned long Primary()
  {
    const Token token = Next();
    // ~ applies to the next primary only, so ~1 | 2 is 0xFFFFFFFE | 2 = 0xFFFFFFFE.
    if (token.kind == Token::Kind::Operator && token.text == "~") return ~Primary() & 0xFFFFFFFFul;
    if (token.kind == Token::Kind::Operator && token.text == "(")
    {
      const unsigned long value = Expression();
      const Token close = Next();
      if (close.kind != Token::Kind::Operator || close.text != ")") Fail(close, "expected ')'");
      return value;
    }
    if (token.kind == Token::Kind::Word)
    {
      // Only numbers are accepted here; a name must already have been replaced by a macro, as
      // VS_FF_DEBUG is after a system include.
      if (const std::optional<unsigned long> value = ParseNumber(token.text)) return *value;
    }
    Fail(token, "expected a number, found '" + token.text + "'");
  }

  std::string ExpectString(const char* what)
  {
    const Token token = Next();
    if (token.kind != Token::Kind::String) Fail(token, std::string("expected ") + what);
    return token.text;
  }

  void ExpectOpen(const char* after)
  {
    const Token token = Next();
    if (!IsOpen(token)) Fail(token, std::string("expected BEGIN after ") + after);
  }

  void ExpectComma(const char* where)
  {
    const Token token = Next();
    if (token.kind != Token::Kind::Comma) Fail(token, std::string("expected ',' in ") + where);
  }

  // Skips a BEGIN ... END block (the opening word already read), nested blocks included.
  void SkipBlock(const Token& open)
  {
    // Counts opens and closes of either spelling, so BEGIN ... } also balances; reaching End
    // reports the line of the opening token.
    for (int depth = 1; depth > 0;)
    {
      const Token token = Next();
      if (token.kind == Token::Kind::End) Fail(open, "BEGIN without END (the block starts here)");
      if (IsOpen(token)) ++depth;
      if (IsClose(token)) --depth;
    }
  }

  // The header of a menu or dialog (position, style, caption ...) up to its block, then the
  // block; the contents are left to the real resource compiler.
  void SkipDefinition(const Token& keyword)
  {
    // Every token up to the first BEGIN or { is consumed unread, strings and commas included.
    while (!IsOpen(Peek()))
    {
      if (Next().kind == Token::Kind::End)
        Fail(keyword, "expected BEGIN after " + Upper(keyword.text));
    }
    SkipBlock(Next());
  }

  // `BEGIN event, id [, option ...] ... END`. An event is one quoted character or a number; the
  // options after the id are separated by commas or spaces. Statements before BEGIN
  // (CHARACTERISTICS, VERSION, LANGUAGE) are not read.
  std::vector<AcceleratorEntry> ParseAccelerators(const Token& keyword)
  {
    const Token open = Next();
    if (!IsOpen(open)) Fail(open, "expected BEGIN after " + Upper(keyword.text));
    std::vector<AcceleratorEntry> entries;
    // Entries are read until END; reaching End first reports the BEGIN line.
    while (!IsClose(Peek()))
    {
      if (Peek().kind == Token::Kind::End) Fail(open, "BEGIN without END (the block starts here)");
      entries.push_back(ParseAcceleratorEntry());
    }
    // Consumes the END.
    Next();
    // Windows builds no accelerator table from an empty one.
    if (entries.empty()) Fail(keyword, "an accelerator table needs at least one key");
    return entries;
  }

  AcceleratorEntry ParseAcceleratorEntry()
  {
    // The key is either one quoted character or an expression, such as a macro for a number.
    const Token event = Peek();
    AcceleratorEntry entry{0, 0, 0, event.line};
    if (event.kind == Token::Kind::String)
    {
      Next();
      // rc and windres read "^C" differently (a control character, or C with CONTROL), so it
      // is refused rather than guessed.
      if (event.text.size() == 2 && event.text[0] == '^')
        Fail(event, "control key '" + event.text + "': write it as a VIRTKEY with CONTROL");
      if (event.text.size() != 1)
        Fail(event, "accelerator key '" + event.text + "' is not one character");
      // Example: "A" gives key 65; with VIRTKEY, CONTROL the flags become 0x01 | 0x08 = 0x09.
      const auto c = static_cast<unsigned char>(event.text[0]);
      if (c >= 0x80) Fail(event, "accelerator key outside ASCII");
      entry.key = c;
    }
    else
    {
      const unsigned long key = Expression();
      if (key > 0xFFFF) Fail(event, "accelerator key out of range");
      entry.key = static_cast<std::uint16_t>(key);
    }
    ExpectComma("an accelerator entry");
    // A reference into the token list, which does not change while parsing, so it stays valid
    // across Expression.
    const Token& idToken = Peek();
    const unsigned long command = Expression();
    if (command > 0xFFFF) Fail(idToken, "command id out of range");
    entry.command = static_cast<std::uint16_t>(command);

    bool ascii = false;
    // After the first comma, options may be separated by commas or spaces; the loop stops at a
    // token that is neither, which starts the next entry or is END.
    if (Peek().kind == Token::Kind::Comma)
    {
      Next();
      AcceleratorOptionInto(entry, ascii);
      while (Peek().kind == Token::Kind::Comma || AcceleratorOptionOf(Peek()))
      {
        if (Peek().kind == Token::Kind::Comma) Next();
        AcceleratorOptionInto(entry, ascii);
      }
    }
    const bool virtKey = (entry.flags & kVirtKey) != 0;
    if (ascii && virtKey) Fail(event, "accelerator both ASCII and VIRTKEY");
    // A character already says whether SHIFT or CONTROL was held.
    if (!virtKey && (entry.flags & (kShift | kControl)) != 0)
      Fail(event, "SHIFT and CONTROL need a VIRTKEY accelerator");
    // Virtual keys are named by upper-case letters: "a" would be VK_NUMPAD1.
    if (virtKey && event.kind == Token::Kind::String && std::islower(entry.key))
      Fail(event, "VIRTKEY key '" + event.text + "' in lower case");
    return entry;
  }

  // Case-insensitive lookup; a token that is not a word is never an option.
  static std::optional<AcceleratorOption> AcceleratorOptionOf(const Token& token)
  {
    if (token.kind != Token::Kind::Word) return std::nullopt;
    const std::string word = Upper(token.text);
    for (const AcceleratorOption& option : kAcceleratorOptions)
    {
      if (option.name == word) return option;
    }
    return std::nullopt;
  }

  void AcceleratorOptionInto(AcceleratorEntry& entry, bool& ascii)
  {
    const Token token = Next();
    const std::optional<AcceleratorOption> option = AcceleratorOptionOf(token);
    if (!option) Fail(token, "unknown accelerator option '" + token.text + "'");
    entry.flags |= option->flag;
    // ASCII has no flag bit of its own, so it is tracked here for the check against VIRTKEY.
    if (option->name == "ASCII") ascii = true;
  }

  // The icon file's directory, each of its images checked.
  std::vector<IconImage> ReadIcon(const Token& at, const std::filesystem::path& file)
  {
    // ReadText throws without a script position; errors from ReadIconDirectory are rethrown below
    // with the position and the icon's file name.
    const std::string text = ReadText(file);
    try
    {
      return ReadIconDirectory(std::vector<unsigned char>(text.begin(), text.end()));
    }
    catch (const ResourceScriptError& e)
    {
      Fail(at, "icon '" + file.filename().string() + "': " + e.what());
    }
  }

  // One to four comma-separated parts, each within 16 bits; missing parts stay zero, so
  // FILEVERSION 1,2 gives 1,2,0,0.
  std::array<std::uint16_t, 4> VersionNumbers()
  {
    std::array<std::uint16_t, 4> parts{};
    for (std::size_t i = 0; i < parts.size(); ++i)
    {
      const Token& at = Peek();
      const unsigned long value = Expression();
      if (value > 0xFFFF) Fail(at, "version part out of range");
      parts[i] = static_cast<std::uint16_t>(value);
      if (Peek().kind != Token::Kind::Comma) break;
      Next();
    }
    return parts;
  }

  VersionInfo ParseVersionInfo()
  {
    VersionInfo info;
    // Member pointers let one branch store any of the five fixed fields.
    const std::array<std::pair<std::string_view, std::uint32_t VersionInfo::*>, 5> fixed{{
        {"FILEFLAGSMASK", &VersionInfo::fileFlagsMask},
        {"FILEFLAGS", &VersionInfo::fileFlags},
        {"FILEOS", &VersionInfo::fileOs},
        {"FILETYPE", &VersionInfo::fileType},
        {"FILESUBTYPE", &VersionInfo::fileSubtype},
    }};
    // Header statements run until BEGIN, and a repeated statement overwrites the earlier value;
    // reaching End fails as an unexpected token.
    while (!IsOpen(Peek()))
    {
      const Token token = Next();
      const std::string word = Upper(token.text);
      if (token.kind == Token::Kind::Word && word == "FILEVERSION")
        info.fileVersion = VersionNumbers();
      else if (token.kind == Token::Kind::Word && word == "PRODUCTVERSION")
        info.productVersion = VersionNumbers();
      else
      {
        const auto field = std::find_if(fixed.begin(), fixed.end(),
                                        [&](const auto& f) { return f.first == word; });
        if (token.kind != Token::Kind::Word || field == fixed.end())
          Fail(token, "unexpected '" + token.text + "' in VERSIONINFO");
        // The full 32-bit expression is stored: VS_FF_DEBUG | VS_FF_PRERELEASE expands to
        // 0x00000001L | 0x00000002L and gives 3.
        info.*(field->second) = static_cast<std::uint32_t>(Expression());
      }
    }
    // Consumes BEGIN; blocks follow until the matching END.
    Next();
    for (Token token = Next(); !IsClose(token); token = Next())
    {
      if (!IsWord(token, "BLOCK")) Fail(token, "expected BLOCK or END in VERSIONINFO");
      const std::string block = ExpectString("a block name");
      ExpectOpen("BLOCK");
      // Block names match in any case, and either block may appear more than once, adding to the
      // same info.
      if (Upper(block) == "STRINGFILEINFO")
        ParseStringFileInfo(info);
      else if (Upper(block) == "VARFILEINFO")
        ParseVarFileInfo(info);
      else
        Fail(token, "unknown version block '" + block + "'");
    }
    return info;
  }

  void ParseStringFileInfo(VersionInfo& info)
  {
    for (Token token = Next(); !IsClose(token); token = Next())
    {
      if (!IsWord(token, "BLOCK")) Fail(token, "expected BLOCK or END in StringFileInfo");
      VersionInfo::StringTable table;
      // The key string is kept as written, without checking its form.
      table.key = ExpectString("a language and code page");
      ExpectOpen("BLOCK");
      for (Token value = Next(); !IsClose(value); value = Next())
      {
        if (!IsWord(value, "VALUE")) Fail(value, "expected VALUE or END in a string block");
        std::string key = ExpectString("a value name");
        ExpectComma("VALUE");
        // Each VALUE takes exactly one string after its name, so a number there is refused by
        // ExpectString.
        table.values.emplace_back(std::move(key), ExpectString("a text value"));
      }
      info.strings.push_back(std::move(table));
    }
  }

  void ParseVarFileInfo(VersionInfo& info)
  {
    for (Token token = Next(); !IsClose(token); token = Next())
    {
      if (!IsWord(token, "VALUE")) Fail(token, "expected VALUE or END in VarFileInfo");
      if (Upper(ExpectString("a value name")) != "TRANSLATION")
        Fail(token, "VarFileInfo holds only Translation");
      // Each number follows its own comma, so VALUE "Translation", 1, 2 adds two entries.
      do
      {
        ExpectComma("Translation");
        const Token& at = Peek();
        const unsigned long value = Expression();
        if (value > 0xFFFF) Fail(at, "translation value out of range");
        info.translations.push_back(static_cast<std::uint16_t>(value));
      } while (Peek().kind == Token::Kind::Comma);
    }
  }

  // The name may be quoted or a bare word; only the search directories are tried, not the
  // directory of an included file, and the error lists every directory searched.
  std::filesystem::path ResourceFile(const Token& typeToken)
  {
    const Token fileToken = Next();
    if (fileToken.kind != Token::Kind::String && fileToken.kind != Token::Kind::Word)
      Fail(typeToken, "expected a file name after '" + typeToken.text + "'");
    const std::optional<std::filesystem::path> found = FindFile(fileToken.text, mSearchDirs);
    if (!found)
    {
      std::string looked;
      for (const std::filesystem::path& dir : mSearchDirs)
        looked += (looked.empty() ? "" : ", ") + dir.string();
      Fail(fileToken,
           "cannot find resource file '" + fileToken.text + "' (looked in: " + looked + ")");
    }
    return *found;
  }

  // A clash needs the same type, name and current language; both the table and the skipped
  // resources are checked, so a name can be reused in another language.
  void CheckUnique(const ResourceScript& script, const std::string& type, const std::string& name,
                   const Token& at)
  {
    const auto check = [&](const auto& other)
    {
      if (other.type == type && other.name == name && other.language == mLanguage)
        Fail(at, "duplicate resource " + type + " " + name + " (first on line " +
                     std::to_string(other.line) + ")");
    };
    std::for_each(script.resources.begin(), script.resources.end(), check);
    std::for_each(script.skipped.begin(), script.skipped.end(), check);
  }

  void ParseResource(const Token& nameToken, ResourceScript& script)
  {
    // A bare name starting with a digit is numeric and is stored as # plus its decimal value, so
    // 0x10 becomes #16; any other name, quoted or not, is upper-cased.
    const bool numbered = nameToken.kind == Token::Kind::Word && IsNumber(nameToken.text);
    std::string name = Upper(nameToken.text);
    if (numbered)
    {
      const std::optional<unsigned long> id = ParseNumber(nameToken.text);
      if (!id || *id > 0xFFFF) Fail(nameToken, "bad resource number '" + nameToken.text + "'");
      name = "#" + std::to_string(*id);
    }

    const Token typeToken = Next();
    if (typeToken.kind == Token::Kind::End || typeToken.kind == Token::Kind::Comma ||
        typeToken.kind == Token::Kind::Operator)
      Fail(typeToken, "expected a resource type after '" + nameToken.text + "'");
    const std::string type = Upper(typeToken.text);

    // Starts with an empty type, the name, the current language and the name's line; the branches
    // below set the type and any file, icon or accelerators.
    SkippedResource skipped{"", name, mLanguage, {}, nameToken.line, {}, {}};
    if (typeToken.kind == Token::Kind::Word)
    {
      if (const std::optional<std::string_view> kind = SkippedTypeOf(type))
      {
        skipped.type = *kind;
        CheckUnique(script, skipped.type, name, nameToken);
        if (type == "VERSIONINFO")
        {
          // Only one VERSIONINFO per script, whatever its name or language.
          if (script.version) Fail(nameToken, "second VERSIONINFO");
          script.version = ParseVersionInfo();
        }
        else if (type == "ICON")
        {
          skipped.file = ResourceFile(typeToken);
          skipped.icon = ReadIcon(typeToken, skipped.file);
        }
        else if (type == "ACCELERATORS")
          skipped.accelerators = ParseAccelerators(typeToken);
        else
          SkipDefinition(typeToken);
        script.skipped.push_back(std::move(skipped));
        return;
      }
      if (IsNumber(type))
      {
        // The only numeric type accepted is the manifest type, written as 24 or as RT_MANIFEST
        // after a system include; its file is located but not read.
        if (ParseNumber(type) != kManifestType)
          Fail(typeToken, "unsupported resource type '" + typeToken.text + "'");
        skipped.type = "RT_MANIFEST";
        CheckUnique(script, skipped.type, name, nameToken);
        skipped.file = ResourceFile(typeToken);
        script.skipped.push_back(std::move(skipped));
        return;
      }
      // A keyword type such as BITMAP is refused here; a quoted type skips all the checks above
      // and is treated as user-defined.
      if (IsUnsupported(type))
        Fail(typeToken, "unsupported resource type '" + typeToken.text + "'");
    }

    // A user-defined type: data written inline is left out, a file goes into the table.
    if (IsOpen(Peek()))
    {
      skipped.type = type;
      CheckUnique(script, type, name, nameToken);
      SkipBlock(Next());
      script.skipped.push_back(std::move(skipped));
      return;
    }
    // A file resource in the table needs a named id.
    if (numbered)
      Fail(nameToken,
           "numbered resources are not supported in the table: '" + nameToken.text + "'");
    // Reached by an empty quoted name or type.
    if (name.empty() || type.empty()) Fail(nameToken, "empty resource name or type");
    CheckUnique(script, type, name, nameToken);
    // The file is looked up after the uniqueness check, so a duplicate is reported before a
    // missing file.
    ScriptResource resource{type, name, mLanguage, ResourceFile(typeToken), nameToken.line};
    script.resources.push_back(std::move(resource));
  }

  const std::vector<Token>& mTokens;
  const std::vector<std::filesystem::path>& mSearchDirs;
  std::size_t mPos = 0;
  // Starts at kDefaultLanguage and changes only with LANGUAGE.
  std::uint16_t mLanguage = kDefaultLanguage;
};

ResourceScript Parse(const std::string& text, const std::string& scriptName,
                     const std::optional<std::filesystem::path>& scriptDir,
                     const std::vector<std::filesystem::path>& searchDirs)
{
  Preprocessor preprocessor(searchDirs);
  preprocessor.Read(text, scriptName, scriptDir, 0);
  // The preprocessor emits no End marker, so one is appended at the last token's line;
  // Parser::Peek relies on it.
  const int lastLine = preprocessor.tokens.empty() ? 1 : preprocessor.tokens.back().line;
  preprocessor.tokens.push_back({Token::Kind::End, "", scriptName, lastLine});
  ResourceScript script;
  script.includes = preprocessor.includes;
  Parser(preprocessor.tokens, searchDirs).Parse(script);
  return script;
}
} // namespace

ResourceScript ParseResourceScript(const std::string& text, const std::string& scriptName,
                                   const std::vector<std::filesystem::path>& searchDirs)
{
  return Parse(text, scriptName, std::nullopt, searchDirs);
}

ResourceScript LoadResourceScript(const std::filesystem::path& scriptPath,
                                  const std::vector<std::filesystem::path>& searchDirs)
{
  std::ifstream in(scriptPath, std::ios::binary);
  if (!in) throw ResourceScriptError("cannot open resource script '" + scriptPath.string() + "'");
  std::ostringstream text;
  text << in.rdbuf();

  // A bare file name gets "." so the directory is never empty; it serves the script's own includes
  // and, placed first in the search list, resource files too.
  const std::filesystem::path dir =
      scriptPath.parent_path().empty() ? std::filesystem::path(".") : scriptPath.parent_path();
  std::vector<std::filesystem::path> dirs{dir};
  dirs.insert(dirs.end(), searchDirs.begin(), searchDirs.end());
  // Messages name the script by its file name only.
  return Parse(text.str(), scriptPath.filename().string(), dir, dirs);
}
} // namespace velmo::rc
