#pragma once
// The racer command line: `racer [command] [--flag value] [--switch]`.
// Unknown flags are errors, so a typo never runs a different race.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class CommandLine {
 public:
  // Flags that take a value and switches that don't, for one command.
  struct Grammar {
    std::set<std::string, std::less<>> valueFlags;
    std::set<std::string, std::less<>> switches;
  };

  // Fails (with `error` set) on an unknown flag or a flag missing its value.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args,
                                          const Grammar& grammar, std::string& error);

  const std::string& command() const { return command_; }
  bool Has(std::string_view flag) const;
  std::optional<std::string> Value(std::string_view flag) const;
  // The flag as an integer; `error` set when present but not a number.
  std::optional<long long> Integer(std::string_view flag, std::string& error) const;

 private:
  std::string command_;
  std::map<std::string, std::string, std::less<>> values_;
  std::set<std::string, std::less<>> switches_;
};
