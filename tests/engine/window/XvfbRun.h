#pragma once
#include <filesystem>
#include <string>

namespace quill::test {

// Runs programs under a virtual X server with Mesa's software GL, for the tests that need a
// window.
class XvfbRun {
public:
    static bool Available();
    // Runs `command` (already quoted for the shell) with `env` (NAME='value' pairs) and the
    // silent audio driver on a screen of `screen` ("1920x1080x24"). Returns the exit status
    // (-1 when it did not exit) and puts what it printed into `output`.
    static int Run(const std::string& command, const std::string& env, const std::string& screen,
                   std::string& output);
    // This test program's folder (the game binary is built beside it).
    static std::filesystem::path BinDir();
};

}  // namespace quill::test
