#pragma once
// Outcome of reading vehicle content: ok, or the content loaders' one error
// shape, a LoadError naming the file, the field ("vehicle.tuning.mass")
// and the reason.
#include <optional>
#include <string>

#include "content/builder/common/load_error.h"

struct LoadStatus {
  std::optional<content::LoadError> error;

  static LoadStatus Ok() { return {}; }
  static LoadStatus Fail(content::LoadError e) { return {std::move(e)}; }
  // The status of a finished content::JsonReader.
  template <class Reader>
  static LoadStatus Of(const Reader& reader) {
    return reader.ok() ? Ok() : Fail(reader.error());
  }
  bool ok() const { return !error; }
  explicit operator bool() const { return ok(); }
  // "<file>: <field>: <reason>", empty when ok.
  std::string message() const { return error ? error->ToString() : std::string(); }
};
