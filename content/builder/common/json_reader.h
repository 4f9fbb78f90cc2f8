#pragma once
// Reads fields of a parsed content file and keeps the first error, naming
// the file and the field path ("centerLine[3].width"). Getters of a failed
// reader return their fallback, so a loader can read on and check ok() once
// at the end of each record.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "content/builder/common/load_error.h"

namespace content {

using Json = nlohmann::json;

// Content files larger than this are refused before parsing.
inline constexpr size_t kMaxContentFileBytes = 4u << 20;

// Reads and parses a JSON file; a missing file, an oversized one or a syntax
// error becomes a LoadError naming the file (and the byte of the error).
Loaded<Json> ReadJsonFile(const std::string& path);
Loaded<Json> ParseJsonText(const std::string& text, const std::string& file);

class JsonReader {
 public:
  explicit JsonReader(std::string file) : file_(std::move(file)) {}

  bool ok() const { return !error_.has_value(); }
  const LoadError& error() const { return *error_; }
  const std::string& file() const { return file_; }
  // Records an error unless one is already held (the first one wins).
  void Fail(std::string field, std::string message);

  // Required fields: a missing key or a value of another type fails.
  float Float(const Json& object, std::string_view key, const std::string& path);
  int Int(const Json& object, std::string_view key, const std::string& path);
  bool Bool(const Json& object, std::string_view key, const std::string& path);
  std::string String(const Json& object, std::string_view key, const std::string& path);
  // Null (and a failure) when missing or not an object / array.
  const Json* Object(const Json& object, std::string_view key, const std::string& path);
  const Json* Array(const Json& object, std::string_view key, const std::string& path);

  // Optional fields: absent gives the fallback; present with a wrong type fails.
  float FloatOr(const Json& object, std::string_view key, const std::string& path, float fallback);
  int IntOr(const Json& object, std::string_view key, const std::string& path, int fallback);
  bool BoolOr(const Json& object, std::string_view key, const std::string& path, bool fallback);
  std::string StringOr(const Json& object, std::string_view key, const std::string& path,
                       std::string fallback);
  const Json* OptionalObject(const Json& object, std::string_view key, const std::string& path);
  const Json* OptionalArray(const Json& object, std::string_view key, const std::string& path);

  // Range checks on a value already read; fail naming the field.
  float InRange(float value, float lo, float hi, const std::string& field);
  int InRange(int value, int lo, int hi, const std::string& field);

  // "a.b" for a key under a path; "a[3]" for an index.
  static std::string Join(const std::string& path, std::string_view key);
  static std::string Index(const std::string& path, size_t index);

 private:
  const Json* Field(const Json& object, std::string_view key, const std::string& path,
                    bool required);
  std::string file_;
  std::optional<LoadError> error_;
};

}  // namespace content
