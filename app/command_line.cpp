/*
 * Turns the argument list into a command word, a map of flag values and a set of switches, checked
 * against the caller's grammar. Parse stops at the first bad argument and returns nothing, so a
 * half-read line never reaches the caller. Values stay text until Integer converts one on request.
 */
#include "app/command_line.h"

#include <charconv>

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args,
                                              const Grammar& grammar, std::string& error) {
  CommandLine line;
  size_t i = 0;
  if (!args.empty() && args[0].rfind("--", 0) != 0) line.command_ = args[i++];
  for (; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg.rfind("--", 0) != 0) {
      error = "unexpected argument '" + arg + "'";
      return std::nullopt;
    }
    const std::string name = arg.substr(2);
    if (grammar.switches.count(name)) {
      line.switches_.insert(name);
    } else if (grammar.valueFlags.count(name)) {
      if (i + 1 >= args.size()) {
        error = "--" + name + " needs a value";
        return std::nullopt;
      }
      // The next argument is taken as it stands, even if it starts with dashes; a repeated flag
      // keeps its last value.
      line.values_[name] = args[++i];
    } else {
      error = "unknown option --" + name;
      return std::nullopt;
    }
  }
  return line;
}

bool CommandLine::Has(std::string_view flag) const {
  return switches_.count(flag) > 0 || values_.count(flag) > 0;
}

std::optional<std::string> CommandLine::Value(std::string_view flag) const {
  auto it = values_.find(flag);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<long long> CommandLine::Integer(std::string_view flag, std::string& error) const {
  auto text = Value(flag);
  if (!text) return std::nullopt;
  long long value = 0;
  const char* end = text->data() + text->size();
  auto [ptr, ec] = std::from_chars(text->data(), end, value);
  // Both tests are needed: 12x converts to 12 without an error but leaves ptr short of the end.
  if (ec != std::errc() || ptr != end) {
    error = "--" + std::string(flag) + " expects a whole number, got '" + *text + "'";
    return std::nullopt;
  }
  return value;
}
