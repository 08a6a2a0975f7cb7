#pragma once
#include <sys/types.h>

#include <filesystem>
#include <string>

namespace quill::test {

// The publisher API's dev server (bin/publisher-api-server, beside this test program) run as a
// child process on a free loopback port with its own data folder and secret file.
class DevServer {
public:
    // Starts it; `ok()` says whether it is listening, `problem()` why not.
    DevServer(const std::filesystem::path& dir, const std::string& secret,
              const std::string& funnelsJson);
    ~DevServer();
    DevServer(const DevServer&) = delete;
    DevServer& operator=(const DevServer&) = delete;

    bool ok() const { return port_ > 0; }
    const std::string& problem() const { return problem_; }
    std::string Url(const std::string& path) const;
    // What it logged (one line per request; never a secret).
    std::string Log() const;
    std::filesystem::path database() const { return dir_ / "data" / "tracking.db"; }

    static std::filesystem::path Binary();

private:
    std::filesystem::path dir_;
    pid_t pid_ = -1;
    int port_ = 0;
    std::string problem_;
};

}  // namespace quill::test
