/*
 * Looks up members of a JSON object, checks their types and remembers both the keys asked for and
 * the first error. Each typed read goes through Find, which turns into a no-op once an error is
 * held, so callers can list their reads without checking each one. Finish then returns that error
 * or looks for keys nobody asked for.
 */
#include "vehicles/car/json_fields.h"

#include <cmath>

JsonFieldReader::JsonFieldReader(const nlohmann::json& object, std::string where)
    : object_(object), where_(std::move(where)) {
  if (!object_.is_object()) error_ = where_ + ": expected a JSON object";
}

const nlohmann::json* JsonFieldReader::Find(std::string_view key) {
  // Recorded even when the key is absent or an error is already held; Finish compares the object's
  // keys against this set.
  seen_.emplace(key);
  if (error_ || !object_.is_object()) return nullptr;
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

void JsonFieldReader::Fail(std::string_view key, std::string_view what) {
  // The first error wins; later ones are dropped, so the message points at the earliest problem in
  // read order.
  if (!error_) error_ = where_ + ": key \"" + std::string(key) + "\": " + std::string(what);
}

void JsonFieldReader::Merge(const LoadStatus& nested) {
  if (!nested.ok && !error_) error_ = nested.message;
}

void JsonFieldReader::Read(std::string_view key, float& out) {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  // Whole numbers pass as well, so 5 and 5.0 both work for a float field.
  if (!v->is_number()) return Fail(key, "expected a number");
  const double d = v->get<double>();
  if (!std::isfinite(d)) return Fail(key, "expected a finite number");
  out = static_cast<float>(d);
}

void JsonFieldReader::Read(std::string_view key, int& out) {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  // Stricter than the float read: 5.0 is refused because the parser stores it as a floating-point
  // number.
  if (!v->is_number_integer()) return Fail(key, "expected a whole number");
  const int64_t i = v->get<int64_t>();
  // Both limits are accepted, and any value inside them fits the int cast below.
  if (i < -1000000 || i > 1000000) return Fail(key, "whole number out of range");
  out = static_cast<int>(i);
}

void JsonFieldReader::Read(std::string_view key, bool& out) {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (!v->is_boolean()) return Fail(key, "expected true or false");
  out = v->get<bool>();
}

void JsonFieldReader::Read(std::string_view key, std::string& out) {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (!v->is_string()) return Fail(key, "expected a text");
  out = v->get<std::string>();
}

void JsonFieldReader::Read(std::string_view key, std::vector<std::string>& out) {
  const nlohmann::json* v = Find(key);
  if (!v) return;
  if (!v->is_array()) return Fail(key, "expected a list of texts");
  std::vector<std::string> values;
  for (const auto& e : *v) {
    if (!e.is_string()) return Fail(key, "expected a list of texts");
    values.push_back(e.get<std::string>());
  }
  // Assigned only after every element passed, so a bad entry leaves the old list whole.
  out = std::move(values);
}

const nlohmann::json* JsonFieldReader::Object(std::string_view key) {
  const nlohmann::json* v = Find(key);
  if (!v) return nullptr;
  if (!v->is_object()) {
    Fail(key, "expected an object");
    return nullptr;
  }
  return v;
}

const nlohmann::json* JsonFieldReader::Array(std::string_view key) {
  const nlohmann::json* v = Find(key);
  if (!v) return nullptr;
  if (!v->is_array()) {
    Fail(key, "expected a list");
    return nullptr;
  }
  return v;
}

void JsonFieldReader::Accept(std::string_view key) { seen_.emplace(key); }

LoadStatus JsonFieldReader::Finish() {
  if (error_) return LoadStatus::Fail(*error_);
  // Runs only when no error is held, so every requested key is in the set by now and whatever
  // remains is unknown to the caller.
  for (const auto& [key, value] : object_.items())
    if (!seen_.contains(key)) return LoadStatus::Fail(where_ + ": unknown key \"" + key + "\"");
  return LoadStatus::Ok();
}

LoadStatus ParseJsonText(const std::string& text, const std::string& where, nlohmann::json& out) {
  // With exceptions off, a syntax error comes back as a discarded value, which also overwrites
  // `out`. Comments in the text are skipped.
  out = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/true);
  if (out.is_discarded()) return LoadStatus::Fail(where + ": not valid JSON");
  return LoadStatus::Ok();
}
