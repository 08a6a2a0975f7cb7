#pragma once
#include <sys/types.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

namespace quill::test {

// The real publisher-api-server binary, started for one test. Its stdout is read up to the first
// line ("listening on 127.0.0.1:PORT"); its stderr (the request log) goes to a file.
class ServerProcess {
public:
    ServerProcess(const std::vector<std::string>& args, const std::filesystem::path& logFile);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // "" when the process ended (or said nothing for 10 s) before writing a line.
    const std::string& firstLine() const { return firstLine_; }
    // The port of the first line, or -1.
    int port() const { return port_; }
    // Sends `sig` and waits for the exit: the exit status, or -1 if it did not end in 10 s or
    // ended by a signal.
    int Stop(int sig = SIGTERM);
    // Waits for the process to end on its own; as Stop.
    int Wait();

private:
    pid_t pid_ = -1;
    int out_ = -1;
    std::string firstLine_;
    int port_ = -1;
};

}  // namespace quill::test
