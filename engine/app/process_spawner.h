#pragma once
// Starts a program with an argument vector (looked up on PATH), never through
// a shell: every argument reaches the program byte for byte. The program runs
// in its own session with stdin on /dev/null and default signal handling, and
// is reaped in the background when it exits, so it leaves no zombie.
#include <string>
#include <vector>

namespace engine {

// argv[0] is the program. Returns false with the reason in error when it
// could not be started (not found, not executable...).
bool SpawnDetached(const std::vector<std::string>& argv, std::string& error);

}  // namespace engine
