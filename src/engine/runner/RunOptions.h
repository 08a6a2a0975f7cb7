#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace quill {

// What the command line asked for.
struct RunOptions {
    bool headless = false;
    std::string scenario;
    bool autopilot = false;
    std::string dataDir;
    std::optional<uint64_t> seed;
    std::optional<int64_t> frames;
    std::string screenshot;
    bool journal = false;
    bool bench = false;
    bool quiet = false;
};

// Exit statuses of the game binary.
enum ExitCode : int { kExitOk = 0, kExitFailed = 1, kExitBadInput = 2 };

}  // namespace quill
