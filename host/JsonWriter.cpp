/*
 * Writes JsonValue trees as text by recursion. Scalars go straight out, strings are escaped and
 * non-finite numbers become null. An array or object whose members are all scalars stays on one
 * line; any other puts each member on its own line, indented two spaces per depth.
 */
#include "host/JsonWriter.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace velmo::host
{
namespace
{
void WriteString(std::string& out, std::string_view text)
{
  out += '"';
  for (const char c : text)
  {
    switch (c)
    {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      if (static_cast<unsigned char>(c) < 0x20)
      {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
        out += escaped;
      }
      else
        out += c;
    }
  }
  out += '"';
}

void WriteNumber(std::string& out, double value)
{
  if (!std::isfinite(value))
  {
    out += "null";
    return;
  }
  // The shortest text that reads back as the same double.
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  out.append(text, result.ptr);
}

void Indent(std::string& out, int depth)
{
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}
} // namespace

std::string JsonValue::Write() const
{
  std::string out;
  WriteTo(out, 0);
  out += '\n';
  return out;
}

void JsonValue::WriteTo(std::string& out, int depth) const
{
  switch (mKind)
  {
  case Kind::Null:
    out += "null";
    return;
  case Kind::Bool:
    out += mBool ? "true" : "false";
    return;
  case Kind::Integer:
    out += std::to_string(mInteger);
    return;
  case Kind::Number:
    WriteNumber(out, mNumber);
    return;
  case Kind::String:
    WriteString(out, mString);
    return;
  case Kind::Array:
  case Kind::Object:
    break;
  }

  const bool isArray = mKind == Kind::Array;
  const std::size_t count = isArray ? mArray.size() : mObject.size();
  // flat stays true only when every member is scalar, so an empty array or object counts as flat
  // and is written as [] or {}.
  bool flat = true;
  for (std::size_t n = 0; n < count; ++n)
    flat = flat && (isArray ? mArray[n] : mObject[n].second).IsScalar();

  out += isArray ? '[' : '{';
  for (std::size_t n = 0; n < count; ++n)
  {
    // Flat members are separated by a comma and space. Otherwise each member starts on a new line
    // one level deeper, and the closing bracket goes on its own line at the parent's depth.
    if (n) out += flat ? ", " : ",";
    if (!flat)
    {
      out += '\n';
      Indent(out, depth + 1);
    }
    if (!isArray)
    {
      WriteString(out, mObject[n].first);
      out += ": ";
    }
    (isArray ? mArray[n] : mObject[n].second).WriteTo(out, depth + 1);
  }
  if (!flat && count > 0)
  {
    out += '\n';
    Indent(out, depth);
  }
  out += isArray ? ']' : '}';
}
} // namespace velmo::host
