#pragma once
// `racer replay FILE [--window] [--speed S] [--json] [--verbose]`: plays a
// replay file written by `racer race --save-replay FILE`. Headless it prints
// the standings the replayed race reaches (those of the recorded race);
// with --window it shows it. A damaged file, a file of another kind or
// version, or one recorded on another track layout is refused (exit 2).
#include <string>
#include <vector>

namespace engine {
struct WindowOptions;
}

int RunReplayCommand(const std::vector<std::string>& args, engine::WindowOptions& window);
