// The catalogue file: every entry checked on its own.
#include <string>

#include "content/builder/catalogue/catalogue.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_input.h"

// Stderr logging is switched off once, by the static's initialiser. Bytes that parse as JSON go on
// to the catalogue parser, whose result is dropped: either outcome is fine if nothing crashes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (engine::Log::SetStderrEnabled(false), true);
  (void)quiet;
  const std::string text(reinterpret_cast<const char*>(data), size);
  content::Loaded<content::Json> json = content::ParseJsonText(text, "catalogue.json");
  if (!json) return 0;
  content::Loaded<content::Catalogue> catalogue =
      content::ParseCatalogue(json.value(), "catalogue.json");
  (void)catalogue;
  return 0;
}
