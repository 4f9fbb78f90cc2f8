/*
 * Copies checked values from one JSON object into a caller's record. Each read looks its key up
 * through Find, which also notes the key as known, and writes the output only after every check
 * has passed, so a refused value leaves the default in place. After the first error, lookups
 * return null and the remaining reads do nothing. Finish belongs after the last read, as it treats
 * each key not yet noted as unknown.
 */
#include "content/builder/common/json_fields.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace content {
namespace {

// Stream formatting keeps messages short: 0.5 prints as "0.5", where std::to_string would give
// "0.500000". Six significant digits are shown, so 1234567 prints as "1.23457e+06".
std::string Number(double v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

}  // namespace

JsonFields::JsonFields(JsonReader& reader, const Json& object, std::string path)
    : reader_(reader), object_(object), path_(std::move(path)) {
  if (!object_.is_object()) reader_.Fail(path_, "expected an object");
}

// Null means an absent key, an earlier error or a value that is not an object; callers treat all
// three alike and leave their output untouched. Otherwise the pointer leads into the object
// itself.
const Json* JsonFields::Find(std::string_view key) {
  seen_.emplace(key);
  if (!reader_.ok() || !object_.is_object()) return nullptr;
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

void JsonFields::Fail(std::string_view key, const std::string& message) {
  reader_.Fail(Path(key), message);
}

// Both limits are allowed values. The finite test is needed besides them, because comparisons with
// NaN are false and would let it through.
void JsonFields::Read(std::string_view key, float& out, float lo, float hi) {
  const Json* v = Find(key);
  if (!v) return;
  if (!v->is_number()) return Fail(key, "expected a number");
  const double d = v->get<double>();
  if (!std::isfinite(d) || d < lo || d > hi)
    return Fail(key, Number(d) + " is outside " + Number(lo) + " .. " + Number(hi));
  out = static_cast<float>(d);
}

void JsonFields::Read(std::string_view key, engine::Vector3& out, float lo, float hi) {
  const Json* v = Find(key);
  if (!v) return;
  if (!v->is_array() || v->size() != 3) return Fail(key, "expected [x, y, z]");
  // The parts are collected here first, so a bad z does not leave a vector with new x and y.
  float parts[3];
  for (int i = 0; i < 3; ++i) {
    if (!(*v)[i].is_number()) return Fail(key, "expected [x, y, z]");
    const double d = (*v)[i].get<double>();
    if (!std::isfinite(d) || d < lo || d > hi)
      return Fail(key, "each of x, y, z must lie in " + Number(lo) + " .. " + Number(hi));
    parts[i] = static_cast<float>(d);
  }
  out = {parts[0], parts[1], parts[2]};
}

// A number written 2.0 is stored as floating point and is refused, even though its value is whole.
void JsonFields::Read(std::string_view key, int& out, int lo, int hi) {
  const Json* v = Find(key);
  if (!v) return;
  if (!v->is_number_integer()) return Fail(key, "expected a whole number");
  // Unsigned JSON numbers past int64 read as huge, so they fail the range too.
  const double d = v->is_number_unsigned() ? static_cast<double>(v->get<uint64_t>())
                                           : static_cast<double>(v->get<int64_t>());
  if (d < lo || d > hi)
    return Fail(key, Number(d) + " is outside " + std::to_string(lo) + " .. " + std::to_string(hi));
  // The range check makes this cast sound: `d` lies between two ints, and a double holds every
  // 32-bit integer exactly.
  out = static_cast<int>(d);
}

void JsonFields::Read(std::string_view key, bool& out) {
  const Json* v = Find(key);
  if (!v) return;
  if (!v->is_boolean()) return Fail(key, "expected true or false");
  out = v->get<bool>();
}

void JsonFields::Read(std::string_view key, std::string& out) {
  const Json* v = Find(key);
  if (!v) return;
  if (!v->is_string()) return Fail(key, "expected a text");
  out = v->get<std::string>();
}

// The list replaces the default as a whole. ["a", 5] changes nothing, while an empty list clears
// the default.
void JsonFields::Read(std::string_view key, std::vector<std::string>& out) {
  const Json* v = Find(key);
  if (!v) return;
  if (!v->is_array()) return Fail(key, "expected a list of texts");
  std::vector<std::string> values;
  for (const auto& e : *v) {
    if (!e.is_string()) return Fail(key, "expected a list of texts");
    values.push_back(e.get<std::string>());
  }
  out = std::move(values);
}

// Only the key itself is noted as known. Keys inside the returned object are not covered by this
// object's Finish and need a JsonFields of their own.
const Json* JsonFields::Object(std::string_view key) {
  const Json* v = Find(key);
  if (!v) return nullptr;
  if (!v->is_object()) {
    Fail(key, "expected an object");
    return nullptr;
  }
  return v;
}

const Json* JsonFields::Array(std::string_view key) {
  const Json* v = Find(key);
  if (!v) return nullptr;
  if (!v->is_array()) {
    Fail(key, "expected a list");
    return nullptr;
  }
  return v;
}

void JsonFields::Accept(std::string_view key) { seen_.emplace(key); }

// Skipped after an error, because the caller may then have stopped before asking for all its keys,
// and valid ones would look unknown.
void JsonFields::Finish() {
  if (!reader_.ok() || !object_.is_object()) return;
  for (const auto& [key, value] : object_.items())
    if (!seen_.contains(key)) return Fail(key, "unknown key");
}

}  // namespace content
