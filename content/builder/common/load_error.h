#pragma once
// What went wrong while loading a content file: the file, the field (a path
// such as "centerLine[3].width") and a short reason. Content loaders return
// one instead of throwing; the caller logs it and goes on without the item.
#include <optional>
#include <string>
#include <utility>

namespace content {

struct LoadError {
  std::string file;
  std::string field;  // empty when the error concerns the whole file
  std::string message;

  // "<file>: <field>: <message>", the text written to the log.
  std::string ToString() const;
};

// A loaded value, or the error that stopped it.
template <class T>
class Loaded {
 public:
  Loaded(T value) : value_(std::move(value)) {}
  Loaded(LoadError error) : error_(std::move(error)) {}

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& value() const { return *value_; }
  T& value() { return *value_; }
  T&& take() { return std::move(*value_); }
  const LoadError& error() const { return *error_; }

 private:
  std::optional<T> value_;
  std::optional<LoadError> error_;
};

}  // namespace content
