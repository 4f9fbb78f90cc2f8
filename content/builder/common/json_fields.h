#pragma once
// Reads the members of one JSON object of a content file into a plain
// record, key by key, for records whose fields all have defaults (vehicle
// tuning, body and wheels, vehicle settings, ground materials). Errors go to
// the file's JsonReader, so they have its one shape: the file, the field path
// ("vehicle.tuning.engineTorque") and the reason; the first error wins.
//
// - An absent key leaves the record's value (its default).
// - A key of the wrong type, a number outside the field's range or a name
//   outside its set fails naming the field.
// - Finish() fails on the first key of the object that no Read asked for,
//   so a misspelt key is never silently ignored.
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "content/builder/common/json_reader.h"
#include "engine/math/vector.h"

namespace content {

class JsonFields {
 public:
  // `object` must outlive this. A value that is not an object fails at once.
  JsonFields(JsonReader& reader, const Json& object, std::string path);

  void Read(std::string_view key, float& out, float lo, float hi);
  void Read(std::string_view key, int& out, int lo, int hi);
  void Read(std::string_view key, bool& out);
  void Read(std::string_view key, std::string& out);
  void Read(std::string_view key, std::vector<std::string>& out);
  // A vector written [x, y, z], each part within lo .. hi.
  void Read(std::string_view key, engine::Vector3& out, float lo, float hi);
  // Enumerations by name, through a parser such as WheelTypeFromName.
  template <class E>
  void ReadEnum(std::string_view key, E& out, std::optional<E> (*parse)(std::string_view)) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_string()) return Fail(key, "expected a name");
    if (auto e = parse(v->get<std::string>())) {
      out = *e;
    } else {
      Fail(key, "unknown name \"" + v->get<std::string>() + "\"");
    }
  }
  // A nested object or array, for the caller to read; null when absent (or
  // of another type, which fails).
  const Json* Object(std::string_view key);
  const Json* Array(std::string_view key);
  // Marks a key as known without reading it.
  void Accept(std::string_view key);

  void Fail(std::string_view key, const std::string& message);
  // The path of a key of this object, "tuning.engineTorque".
  std::string Path(std::string_view key) const { return JsonReader::Join(path_, key); }
  const std::string& path() const { return path_; }
  JsonReader& reader() { return reader_; }
  bool ok() const { return reader_.ok(); }
  // Fails on the first key no Read asked for (when nothing failed before).
  void Finish();

 private:
  const Json* Find(std::string_view key);

  JsonReader& reader_;
  const Json& object_;
  std::string path_;
  std::set<std::string, std::less<>> seen_;
};

}  // namespace content
