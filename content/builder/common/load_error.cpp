/*
 * Formats a load error as one line, skipping an empty field.
 */
#include "content/builder/common/load_error.h"

namespace content {

std::string LoadError::ToString() const {
  std::string text = file;
  if (!field.empty()) text += ": " + field;
  text += ": " + message;
  return text;
}

}  // namespace content
