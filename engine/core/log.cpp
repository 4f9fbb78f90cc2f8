/*
 * Sends a log line to two independent outputs: stderr, gated by a switch and a minimum level, and
 * the captures alive at that moment. Info, Warning and Error go through Write, which serves both.
 * A LogCapture joins the shared Captures() list when constructed and leaves it when destroyed, and
 * Write appends straight into its lines_.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/engine_context.h"

namespace engine {
namespace {
// Built on the first call, so code that logs during static initialization finds the list ready.
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}
LogLevel gStderrLevel = LogLevel::Info;
bool gStderrEnabled = true;

// An engine context that starts or ends writes every line to stderr again.
[[maybe_unused]] const bool kStderrReset = EngineContext::RegisterService(&gStderrEnabled, [] {
  gStderrEnabled = true;
  gStderrLevel = LogLevel::Info;
});

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return "";
    case LogLevel::Warning:
      return "warning: ";
    case LogLevel::Error:
      return "error: ";
  }
  return "";
}
}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  if (gStderrEnabled && level >= gStderrLevel) {
    // A string_view need not end in a null, so its length is passed along as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
  }
  for (LogCapture* capture : Captures()) capture->lines_.push_back({level, std::string(text)});
}

void Log::SetStderrLevel(LogLevel level) { gStderrLevel = level; }
void Log::SetStderrEnabled(bool enabled) { gStderrEnabled = enabled; }

LogCapture::LogCapture() { Captures().push_back(this); }
LogCapture::~LogCapture() {
  auto& captures = Captures();
  // Removes by address rather than from the back, so captures may end in any order.
  captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

// Counts lines, not occurrences: a line "aa" counts once for "a", and an empty fragment matches
// each line.
int LogCapture::Count(std::string_view fragment) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& line) {
    return line.text.find(fragment) != std::string::npos;
  }));
}

int LogCapture::CountLevel(LogLevel level) const {
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& line) { return line.level == level; }));
}

}  // namespace engine
