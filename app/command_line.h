#pragma once
// The racer command line: `racer [command] [--flag value] [--switch]`.
//
// Each command describes its flags in a table, one line per flag: its name,
// what it takes (nothing, a text, a whole number or a number) and, for
// numbers, the range it accepts. Parse checks every value against that line,
// so a command only reads values that are already known to be good:
// - unknown flags are errors, so a typo never runs a different race;
// - a value flag never takes the next flag as its value (`--data-dir --json`);
// - text values must not be empty;
// - numbers are read whole ("5abc", "1e300", "nan", "inf" are refused) and
//   must lie in the flag's range (nothing wraps or is silently ignored).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CommandLine {
 public:
  enum class Kind { Switch, Text, Integer, Number };

  // One flag of a command.
  struct Flag {
    std::string name;  // without the leading "--"
    Kind kind = Kind::Switch;
    double min = 0.0, max = 0.0;  // Integer and Number: the accepted range, inclusive
    std::string expects;          // what a value is, in errors: "seconds"; empty: from the kind
  };
  using Grammar = std::vector<Flag>;

  static Flag Switch(std::string name) { return {std::move(name), Kind::Switch, 0, 0, {}}; }
  static Flag Text(std::string name) { return {std::move(name), Kind::Text, 0, 0, {}}; }
  static Flag Integer(std::string name, long long min, long long max) {
    return {std::move(name), Kind::Integer, static_cast<double>(min), static_cast<double>(max), {}};
  }
  static Flag Number(std::string name, double min, double max, std::string expects) {
    return {std::move(name), Kind::Number, min, max, std::move(expects)};
  }

  // Fails (with `error` set, naming the flag and the value) on an unknown
  // flag, a missing or empty value, or a number that is malformed or out of
  // its range.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                          const Grammar& grammar, std::string& error);

  const std::string& command() const { return command_; }
  bool Has(std::string_view flag) const;
  std::optional<std::string> Value(std::string_view flag) const;
  // Values of Integer and Number flags, already checked by Parse.
  std::optional<long long> Integer(std::string_view flag) const;
  std::optional<double> Number(std::string_view flag) const;

 private:
  std::string command_;
  std::map<std::string, std::string, std::less<>> values_;
  std::map<std::string, long long, std::less<>> integers_;
  std::map<std::string, double, std::less<>> numbers_;
};
