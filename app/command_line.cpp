/*
 * Turns an argument list into a command name and checked flag values in one pass from left to
 * right. Parse looks each flag up in the command's grammar, checks its value by kind and stores it
 * in maps keyed by flag name, which the lookup methods then read. The first fault ends the pass
 * with a message and no result, so a caller gets a fully checked line or none.
 */
#include "app/command_line.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

std::string Bound(double v, CommandLine::Kind kind) {
  char text[64];
  // Whole bounds avoid %g, which keeps six significant digits and would show 100000000 as 1e+08.
  if (kind == CommandLine::Kind::Integer)
    std::snprintf(text, sizeof text, "%lld", static_cast<long long>(v));
  else
    std::snprintf(text, sizeof text, "%g", v);
  return text;
}

std::string OutOfRange(const CommandLine::Flag& f, const std::string& text) {
  return "--" + f.name + " must be between " + Bound(f.min, f.kind) + " and " +
         Bound(f.max, f.kind) + " (got '" + text + "')";
}

std::string Malformed(const CommandLine::Flag& f, const std::string& text) {
  const std::string what = !f.expects.empty()                     ? f.expects
                           : f.kind == CommandLine::Kind::Integer ? std::string("a whole number")
                                                                  : std::string("a number");
  return "--" + f.name + " expects " + what + ", got '" + text + "'";
}

}  // namespace

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              const Grammar& grammar, std::string& error) {
  CommandLine line;
  size_t i = 0;
  // Only the first argument can be the command, and its name is left for the caller to check.
  // Moving i past it keeps the loop from refusing it as unexpected.
  if (!args.empty() && args[0].rfind("--", 0) != 0) line.command_ = args[i++];
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      error = "unexpected argument '" + arg + "'";
      return std::nullopt;
    }
    const std::string name = arg.substr(2);
    const Flag* flag = nullptr;
    for (const Flag& f : grammar)
      if (f.name == name) flag = &f;
    if (!flag) {
      error = "unknown option --" + name;
      return std::nullopt;
    }
    if (flag->kind == Kind::Switch) {
      line.values_[name] = "";
      continue;
    }
    // The next flag is never a value ("--data-dir --json").
    if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) {
      error = "--" + name + " needs a value";
      return std::nullopt;
    }
    // Stepping i here consumes the value, so the loop goes on with the argument after it. Only two
    // dashes mark a flag, which lets "-5" through as a value.
    const std::string& text = args[++i];
    if (text.empty()) {
      error = "--" + name + " needs a value, got an empty one";
      return std::nullopt;
    }
    if (flag->kind == Kind::Integer) {
      long long value = 0;
      const char* end = text.data() + text.size();
      auto [ptr, ec] = std::from_chars(text.data(), end, value);
      if (ec == std::errc::result_out_of_range) {
        error = OutOfRange(*flag, text);
        return std::nullopt;
      }
      // Reading stops at the first character that doesn't fit: "1e300" gives 1 with ptr at the
      // 'e', so ec alone can't tell that the whole text was a number.
      if (ec != std::errc() || ptr != end) {
        error = Malformed(*flag, text);
        return std::nullopt;
      }
      if (static_cast<double>(value) < flag->min || static_cast<double>(value) > flag->max) {
        error = OutOfRange(*flag, text);
        return std::nullopt;
      }
      line.integers_[name] = value;
    } else if (flag->kind == Kind::Number) {
      double value = 0.0;
      const char* end = text.data() + text.size();
      auto [ptr, ec] = std::from_chars(text.data(), end, value);
      // from_chars reads "inf" and "nan" too; neither is a length of time.
      if (ec == std::errc::result_out_of_range ||
          (ec == std::errc() && ptr == end && std::isinf(value))) {
        error = OutOfRange(*flag, text);
        return std::nullopt;
      }
      // NaN has to be caught before the range check, where both comparisons would be false for it.
      if (ec != std::errc() || ptr != end || std::isnan(value)) {
        error = Malformed(*flag, text);
        return std::nullopt;
      }
      if (value < flag->min || value > flag->max) {
        error = OutOfRange(*flag, text);
        return std::nullopt;
      }
      line.numbers_[name] = value;
    }
    // Numbers keep their text as well, so Has and Value answer for them too. A repeated flag
    // overwrites: "--laps 3 --laps 5" leaves 5 in both maps.
    line.values_[name] = text;
  }
  return line;
}

bool CommandLine::Has(std::string_view flag) const { return values_.count(flag) > 0; }

std::optional<std::string> CommandLine::Value(std::string_view flag) const {
  auto it = values_.find(flag);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<long long> CommandLine::Integer(std::string_view flag) const {
  auto it = integers_.find(flag);
  if (it == integers_.end()) return std::nullopt;
  return it->second;
}

std::optional<double> CommandLine::Number(std::string_view flag) const {
  auto it = numbers_.find(flag);
  if (it == numbers_.end()) return std::nullopt;
  return it->second;
}
