/*
 * Spawns the server binary with its stdout on a pipe and its stderr in the log file, then reads
 * the first stdout line to learn the port. The constructor blocks until that line is complete, the
 * output ends or 10 s pass without a byte. Stop and Wait then collect the exit status. They share
 * pid_ with the destructor: Wait sets it to -1 once the child is reaped, so later calls return -1
 * at once and the destructor does not signal an id the system may have given to another process.
 */
#include "ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace quill::test {

ServerProcess::ServerProcess(const std::vector<std::string>& args,
                             const std::filesystem::path& logFile) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, pipeFds[0]);
    posix_spawn_file_actions_addclose(&fa, pipeFds[1]);
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, logFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<std::string> all{QUILL_API_SERVER_BIN};
    all.insert(all.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of `all`, which must stay unchanged until posix_spawn
    // returns.
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // The parent gives up its write end; while it stayed open, read would not see end of file
    // after the child exits.
    close(pipeFds[1]);
    out_ = pipeFds[0];
    if (rc != 0) {
        pid_ = -1;
        throw std::runtime_error(std::string("cannot start ") + QUILL_API_SERVER_BIN);
    }
    // One byte at a time up to the newline, so nothing after the first line is consumed.
    char c;
    pollfd p{out_, POLLIN, 0};
    while (poll(&p, 1, 10'000) > 0 && read(out_, &c, 1) == 1 && c != '\n') firstLine_.push_back(c);
    const std::string prefix = "listening on 127.0.0.1:";
    if (firstLine_.starts_with(prefix)) port_ = std::stoi(firstLine_.substr(prefix.size()));
}

ServerProcess::~ServerProcess() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) close(out_);
}

int ServerProcess::Stop(int sig) {
    if (pid_ > 0) kill(pid_, sig);
    return Wait();
}

int ServerProcess::Wait() {
    if (pid_ <= 0) return -1;
    // 1000 tries 10 ms apart make about 10 s. On timeout pid_ keeps its value, so the destructor
    // can still kill and reap the child.
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return -1;
}

}  // namespace quill::test
