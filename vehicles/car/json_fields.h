#pragma once
// Reads the members of one JSON object into a plain record, key by key.
// A key of the wrong type, a value out of its allowed set, or a key the
// record does not know is an error naming `where` and the key; absent keys
// leave the record's default. Used by the vehicle tuning, settings and
// ground-material loaders.
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "vehicles/car/load_status.h"

class JsonFieldReader {
 public:
  // `object` must outlive the reader. A non-object is reported by status().
  JsonFieldReader(const nlohmann::json& object, std::string where);

  void Read(std::string_view key, float& out);
  void Read(std::string_view key, int& out);
  void Read(std::string_view key, bool& out);
  void Read(std::string_view key, std::string& out);
  void Read(std::string_view key, std::vector<std::string>& out);
  // Enumerations by name, through a parser such as WheelTypeFromName.
  template <class E>
  void ReadEnum(std::string_view key, E& out, std::optional<E> (*parse)(std::string_view)) {
    const nlohmann::json* v = Find(key);
    if (!v) return;
    if (!v->is_string()) return Fail(key, "expected a name");
    if (auto e = parse(v->get<std::string>())) {
      out = *e;
    } else {
      Fail(key, "unknown name \"" + v->get<std::string>() + "\"");
    }
  }
  // A nested object, for the caller to read with its own reader; null when absent.
  const nlohmann::json* Object(std::string_view key);
  // A nested array; null when absent.
  const nlohmann::json* Array(std::string_view key);
  // Marks a key as known without reading it (read elsewhere).
  void Accept(std::string_view key);

  // The first error, or, when every key read fine, an error for the first
  // key that no Read call asked for.
  LoadStatus Finish();
  const std::string& where() const { return where_; }
  void Fail(std::string_view key, std::string_view what);
  // Takes the error of a nested reader.
  void Merge(const LoadStatus& nested);

 private:
  const nlohmann::json* Find(std::string_view key);

  const nlohmann::json& object_;
  std::string where_;
  std::set<std::string, std::less<>> seen_;
  std::optional<std::string> error_;
};

// Parses JSON text; a syntax error names `where`.
LoadStatus ParseJsonText(const std::string& text, const std::string& where, nlohmann::json& out);
