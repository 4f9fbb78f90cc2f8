/*
 * Turns a JSON file into checked C++ values, reporting trouble as data instead of throwing.
 * ReadJsonFile checks size and reads the bytes, then ParseJsonText parses them and insists on an
 * object at the top. A JsonReader then serves typed fields: the getters look up their key through
 * Field and report through Fail, which stores a single error in error_. Getters do not consult
 * that error, so a returned value means something only once ok() has been checked.
 */
#include "content/builder/common/json_reader.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

namespace content {
namespace {

// Gives the wording that follows "found " in messages. Integers and fractions both come out as "a
// number", so Int words fractions itself.
std::string TypeName(const Json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "a boolean";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a string";
  if (value.is_array()) return "an array";
  return "an object";
}

// Stream output drops trailing zeros: 0.1f prints as "0.1", where std::to_string would give
// "0.100000".
std::string FormatNumber(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

Loaded<Json> ReadJsonFile(const std::string& path) {
  // Opening at the end lets tellg report the size; binary mode keeps that count equal to the bytes
  // read later.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return LoadError{path, "", "file not found"};
  const std::streamoff size = in.tellg();
  // tellg gives -1 on failure. This has to be tested before the cast to size_t, which would turn
  // -1 into a huge size.
  if (size < 0) return LoadError{path, "", "file cannot be read"};
  // The limit is 4 << 20 = 4194304 bytes, and a file of exactly that size passes. Checking here
  // comes before the buffer is allocated.
  if (static_cast<size_t>(size) > kMaxContentFileBytes)
    return LoadError{path, "",
                     "file is larger than " + std::to_string(kMaxContentFileBytes) + " bytes"};
  in.seekg(0);
  std::string text(static_cast<size_t>(size), '\0');
  in.read(text.data(), size);
  // A short read also sets the fail state, so a half-filled buffer never reaches the parser. An
  // empty file passes here and is refused as a syntax error.
  if (!in) return LoadError{path, "", "file cannot be read"};
  return ParseJsonText(text, path);
}

Loaded<Json> ParseJsonText(const std::string& text, const std::string& file) {
  Json parsed;
  try {
    parsed = Json::parse(text);
  } catch (const Json::exception& e) {
    // The library's message names the line and column of the fault.
    return LoadError{file, "", std::string("not valid JSON: ") + e.what()};
  }
  // A bare array or number is valid JSON but has no named fields to look up.
  if (!parsed.is_object()) return LoadError{file, "", "expected a JSON object at the top level"};
  return parsed;
}

// Later failures are dropped because they often follow from the first one.
void JsonReader::Fail(std::string field, std::string message) {
  if (!error_) error_ = LoadError{file_, std::move(field), std::move(message)};
}

// Join("", "format") gives "format" with no leading dot, so top-level fields are read with an
// empty path.
std::string JsonReader::Join(const std::string& path, std::string_view key) {
  return path.empty() ? std::string(key) : path + "." + std::string(key);
}

std::string JsonReader::Index(const std::string& path, size_t index) {
  return path + "[" + std::to_string(index) + "]";
}

// The pointer refers into `object` and lasts no longer than it does. A key holding null counts as
// present, so the typed getters reject it even for optional fields. A parent that is not an object
// fails even when `required` is false.
const Json* JsonReader::Field(const Json& object, std::string_view key, const std::string& path,
                              bool required) {
  if (!object.is_object()) {
    Fail(path, "expected an object, found " + TypeName(object));
    return nullptr;
  }
  auto it = object.find(key);
  if (it == object.end()) {
    if (required) Fail(Join(path, key), "missing field");
    return nullptr;
  }
  return &*it;
}

float JsonReader::Float(const Json& object, std::string_view key, const std::string& path) {
  const Json* v = Field(object, key, path, true);
  if (!v) return 0.0f;
  if (!v->is_number()) {
    Fail(Join(path, key), "expected a number, found " + TypeName(*v));
    return 0.0f;
  }
  // Read as double so the range can be tested before narrowing: 1e39 fits a double but not a
  // float, and is refused.
  const double d = v->get<double>();
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    Fail(Join(path, key), "number out of range");
    return 0.0f;
  }
  return static_cast<float>(d);
}

int JsonReader::Int(const Json& object, std::string_view key, const std::string& path) {
  const Json* v = Field(object, key, path, true);
  if (!v) return 0;
  // The parser stores 3.0 as a floating value, so it is refused here just like 3.5.
  if (!v->is_number_integer()) {
    Fail(Join(path, key), "expected a whole number, found " +
                              (v->is_number() ? std::string("a fraction") : TypeName(*v)));
    return 0;
  }
  // The wider type lets 3000000000 be seen as too large for an int instead of being cut down.
  const auto i = v->get<long long>();
  if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) {
    Fail(Join(path, key), "number out of range");
    return 0;
  }
  return static_cast<int>(i);
}

bool JsonReader::Bool(const Json& object, std::string_view key, const std::string& path) {
  const Json* v = Field(object, key, path, true);
  if (!v) return false;
  if (!v->is_boolean()) {
    Fail(Join(path, key), "expected true or false, found " + TypeName(*v));
    return false;
  }
  return v->get<bool>();
}

// A failure returns an empty string, which a file may also hold; only ok() tells them apart.
std::string JsonReader::String(const Json& object, std::string_view key, const std::string& path) {
  const Json* v = Field(object, key, path, true);
  if (!v) return {};
  if (!v->is_string()) {
    Fail(Join(path, key), "expected a string, found " + TypeName(*v));
    return {};
  }
  return v->get<std::string>();
}

// Field has already reported a missing key, so only the type is left to check.
const Json* JsonReader::Object(const Json& object, std::string_view key, const std::string& path) {
  const Json* v = Field(object, key, path, true);
  if (v && !v->is_object()) {
    Fail(Join(path, key), "expected an object, found " + TypeName(*v));
    return nullptr;
  }
  return v;
}

const Json* JsonReader::Array(const Json& object, std::string_view key, const std::string& path) {
  const Json* v = Field(object, key, path, true);
  if (v && !v->is_array()) {
    Fail(Join(path, key), "expected an array, found " + TypeName(*v));
    return nullptr;
  }
  return v;
}

// The first lookup only asks whether the key is there; Float then repeats it and checks the type.
// A present but wrong value yields 0 and an error, not the fallback.
float JsonReader::FloatOr(const Json& object, std::string_view key, const std::string& path,
                          float fallback) {
  if (!Field(object, key, path, false)) return fallback;
  return Float(object, key, path);
}

int JsonReader::IntOr(const Json& object, std::string_view key, const std::string& path,
                      int fallback) {
  if (!Field(object, key, path, false)) return fallback;
  return Int(object, key, path);
}

bool JsonReader::BoolOr(const Json& object, std::string_view key, const std::string& path,
                        bool fallback) {
  if (!Field(object, key, path, false)) return fallback;
  return Bool(object, key, path);
}

std::string JsonReader::StringOr(const Json& object, std::string_view key, const std::string& path,
                                 std::string fallback) {
  if (!Field(object, key, path, false)) return fallback;
  return String(object, key, path);
}

// Null means either absent or failed, so callers need ok() to tell which.
const Json* JsonReader::OptionalObject(const Json& object, std::string_view key,
                                       const std::string& path) {
  if (!Field(object, key, path, false)) return nullptr;
  return Object(object, key, path);
}

const Json* JsonReader::OptionalArray(const Json& object, std::string_view key,
                                      const std::string& path) {
  if (!Field(object, key, path, false)) return nullptr;
  return Array(object, key, path);
}

float JsonReader::InRange(float value, float lo, float hi, const std::string& field) {
  if (ok() && (value < lo || value > hi))
    Fail(field,
         FormatNumber(value) + " is outside " + FormatNumber(lo) + " .. " + FormatNumber(hi));
  return value;
}

int JsonReader::InRange(int value, int lo, int hi, const std::string& field) {
  if (ok() && (value < lo || value > hi))
    Fail(field,
         std::to_string(value) + " is outside " + std::to_string(lo) + " .. " + std::to_string(hi));
  return value;
}

}  // namespace content
