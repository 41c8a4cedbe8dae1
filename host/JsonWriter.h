#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmo::host
{
// A JSON value built in memory and written as text. Objects keep their keys in the order added.
class JsonValue
{
public:
  using Array = std::vector<JsonValue>;
  using Object = std::vector<std::pair<std::string, JsonValue>>;

  JsonValue() = default; // null
  JsonValue(bool value) : mKind(Kind::Bool), mBool(value) {}
  JsonValue(int value) : mKind(Kind::Integer), mInteger(value) {}
  JsonValue(std::int64_t value) : mKind(Kind::Integer), mInteger(value) {}
  JsonValue(std::uint32_t value) : mKind(Kind::Integer), mInteger(value) {}
  JsonValue(double value) : mKind(Kind::Number), mNumber(value) {}
  JsonValue(const char* value) : mKind(Kind::String), mString(value) {}
  JsonValue(std::string value) : mKind(Kind::String), mString(std::move(value)) {}
  JsonValue(Array value) : mKind(Kind::Array), mArray(std::move(value)) {}
  JsonValue(Object value) : mKind(Kind::Object), mObject(std::move(value)) {}

  // Two-space indentation; an array or object that holds no array or object stays on one line.
  // A number that is not finite is written as null.
  std::string Write() const;

private:
  enum class Kind
  {
    Null,
    Bool,
    Integer,
    Number,
    String,
    Array,
    Object,
  };

  void WriteTo(std::string& out, int depth) const;
  bool IsScalar() const { return mKind != Kind::Array && mKind != Kind::Object; }

  // Plain members rather than a variant: one JSON document is small.
  Kind mKind = Kind::Null;
  bool mBool = false;
  std::int64_t mInteger = 0;
  double mNumber = 0.0;
  std::string mString;
  Array mArray;
  Object mObject;
};
} // namespace velmo::host
