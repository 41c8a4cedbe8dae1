/*
 * Parses one whole JSON text into a tree of Json values by recursive descent, and on the first
 * deviation throws std::runtime_error naming the cursor offset. Parse wraps the caller's string,
 * skips whitespace, reads one value and then allows only whitespace to follow. Value picks Object,
 * Array, String, a literal or Number from the first character, and the containers call Value again
 * for each element. Every method shares the single cursor mPos and advances it past what it
 * consumed. Results are read through Json's Has and operator[], which search members in document
 * order.
 */
#pragma once

// A strict reader for the JSON the tests receive: it accepts only what RFC 8259 allows and
// throws std::runtime_error with the offset for anything else. Independent of the host's
// writer on purpose.

#include <cstddef>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace hosttest
{
// One node of the parsed tree: only the fields matching type are filled and the rest keep their
// defaults, so a JSON null is a Json with nothing set.
struct Json
{
  enum class Type
  {
    Null,
    Bool,
    Number,
    String,
    Array,
    Object,
  };

  Type type = Type::Null;
  bool boolean = false;
  double number = 0.0;
  std::string text;
  std::vector<Json> items;
  // Object members in document order; duplicate keys are all kept, but Has and operator[] only
  // ever find the first.
  std::vector<std::pair<std::string, Json>> members;

  bool Has(const std::string& key) const
  {
    for (const auto& member : members)
      if (member.first == key) return true;
    return false;
  }
  const Json& operator[](const std::string& key) const
  {
    for (const auto& member : members)
      if (member.first == key) return member.second;
    throw std::runtime_error("no member \"" + key + "\"");
  }
  const Json& operator[](std::size_t index) const { return items.at(index); }
  // Anything that is neither array nor object counts its members, which stay empty, so a scalar
  // reports 0.
  std::size_t size() const { return type == Type::Array ? items.size() : members.size(); }
};

class JsonReader
{
public:
  static Json Parse(const std::string& text)
  {
    JsonReader reader(text);
    reader.SkipSpace();
    Json value = reader.Value();
    reader.SkipSpace();
    // Rejects a second value or other trailing content: for "1 2" the number ends at 1, whitespace
    // takes the cursor to 2, and the reader fails at offset 2.
    if (reader.mPos != text.size()) reader.Fail("text after the document");
    return value;
  }

private:
  explicit JsonReader(const std::string& text) : mText(text) {}

  [[noreturn]] void Fail(const std::string& what) const
  {
    throw std::runtime_error("JSON: " + what + " at offset " + std::to_string(mPos));
  }
  // Returns '\0' past the end so every caller's character test simply fails there; an empty text
  // therefore falls through Value into Number and fails with "bad value".
  char Peek() const { return mPos < mText.size() ? mText[mPos] : '\0'; }
  void Expect(char c)
  {
    if (Peek() != c) Fail(std::string("expected '") + c + "'");
    ++mPos;
  }
  void SkipSpace()
  {
    while (Peek() == ' ' || Peek() == '\n' || Peek() == '\r' || Peek() == '\t')
      ++mPos;
  }
  void Literal(const char* word)
  {
    for (const char* c = word; *c; ++c)
      Expect(*c);
  }

  Json Value()
  {
    Json value;
    switch (Peek())
    {
    case '{':
      value.type = Json::Type::Object;
      Object(value);
      break;
    case '[':
      value.type = Json::Type::Array;
      Array(value);
      break;
    case '"':
      value.type = Json::Type::String;
      value.text = String();
      break;
    case 't':
      value.type = Json::Type::Bool;
      value.boolean = true;
      Literal("true");
      break;
    case 'f':
      value.type = Json::Type::Bool;
      Literal("false");
      break;
    case 'n':
      Literal("null");
      break;
    // Anything not matched above is taken as a number, so a stray ']' after a comma, as in [1,],
    // fails here in Number with "bad value".
    default:
      value.type = Json::Type::Number;
      value.number = Number();
    }
    return value;
  }

  void Object(Json& value)
  {
    Expect('{');
    SkipSpace();
    if (Peek() == '}')
    {
      ++mPos;
      return;
    }
    // Each pass reads one key and one value; after a ',' another key must follow, so a trailing
    // comma before '}' fails in String on the missing quote.
    for (;;)
    {
      SkipSpace();
      std::string key = String();
      SkipSpace();
      Expect(':');
      SkipSpace();
      value.members.emplace_back(std::move(key), Value());
      SkipSpace();
      if (Peek() == '}')
      {
        ++mPos;
        return;
      }
      Expect(',');
    }
  }

  void Array(Json& value)
  {
    Expect('[');
    SkipSpace();
    if (Peek() == ']')
    {
      ++mPos;
      return;
    }
    for (;;)
    {
      SkipSpace();
      value.items.push_back(Value());
      SkipSpace();
      if (Peek() == ']')
      {
        ++mPos;
        return;
      }
      Expect(',');
    }
  }

  std::string String()
  {
    Expect('"');
    std::string out;
    for (;;)
    {
      if (mPos >= mText.size()) Fail("unterminated string");
      const char c = mText[mPos++];
      if (c == '"') return out;
      // Unescaped bytes below 0x20 are refused as JSON requires, while bytes from 0x80 up pass
      // through unchanged.
      if (static_cast<unsigned char>(c) < 0x20) Fail("control character in a string");
      if (c != '\\')
      {
        out += c;
        continue;
      }
      const char e = Peek();
      ++mPos;
      switch (e)
      {
      case '"':
        out += '"';
        break;
      case '\\':
        out += '\\';
        break;
      case '/':
        out += '/';
        break;
      case 'b':
        out += '\b';
        break;
      case 'f':
        out += '\f';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'u':
      {
        if (mPos + 4 > mText.size()) Fail("short \\u escape");
        const unsigned long code = std::strtoul(mText.substr(mPos, 4).c_str(), nullptr, 16);
        mPos += 4;
        if (code >= 0x80) Fail("\\u escape beyond ASCII"); // none expected in these documents
        out += static_cast<char>(code);
        break;
      }
      default:
        Fail("bad escape");
      }
    }
  }

  double Number()
  {
    const std::size_t start = mPos;
    if (Peek() == '-') ++mPos;
    // A leading 0 stands alone: in "01" only the 0 is consumed, and the 1 then fails whoever reads
    // next, such as Parse with "text after the document".
    if (Peek() == '0')
      ++mPos;
    else if (Peek() >= '1' && Peek() <= '9')
      while (Peek() >= '0' && Peek() <= '9')
        ++mPos;
    else
      Fail("bad value");
    if (Peek() == '.')
    {
      ++mPos;
      if (!(Peek() >= '0' && Peek() <= '9')) Fail("digit expected after '.'");
      while (Peek() >= '0' && Peek() <= '9')
        ++mPos;
    }
    if (Peek() == 'e' || Peek() == 'E')
    {
      ++mPos;
      if (Peek() == '+' || Peek() == '-') ++mPos;
      if (!(Peek() >= '0' && Peek() <= '9')) Fail("digit expected in exponent");
      while (Peek() >= '0' && Peek() <= '9')
        ++mPos;
    }
    // The span was checked above, so strtod converts exactly the characters consumed; "-2.5e1"
    // yields -25.
    return std::strtod(mText.substr(start, mPos - start).c_str(), nullptr);
  }

  // A reference to the caller's string; Parse keeps that string alive for the reader's whole life.
  const std::string& mText;
  std::size_t mPos = 0;
};
} // namespace hosttest
