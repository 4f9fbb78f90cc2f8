#pragma once
// Outcome of reading vehicle content: ok, or a message that names the file
// (or record) and the key at fault.
#include <string>

struct LoadStatus {
  bool ok = true;
  std::string message;

  static LoadStatus Ok() { return {}; }
  static LoadStatus Fail(std::string message) { return {false, std::move(message)}; }
  explicit operator bool() const { return ok; }
};
