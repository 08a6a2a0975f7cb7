/*
 * Starts the server program as a child process, learns its port from the first line it prints, and
 * stops it again on destruction. The constructor throws nothing for a missing binary, a failed
 * pipe or a failed spawn: it fills `problem_` and leaves the port at 0, which is what ok() tests.
 * The child's stdout is a pipe read only during start-up, while its stderr goes to server.log,
 * which Log() reads back.
 */
#include "DevServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "TestSupport.h"

extern char** environ;

namespace quill::test {

// Resolves this test program's own path through Linux's /proc and looks beside it: /b/bin/tests
// gives /b/bin/publisher-api-server.
std::filesystem::path DevServer::Binary() {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return self.parent_path() / "publisher-api-server";
}

DevServer::DevServer(const std::filesystem::path& dir, const std::string& secret,
                     const std::string& funnelsJson)
    : dir_(dir) {
    const std::filesystem::path bin = Binary();
    if (!std::filesystem::exists(bin)) {
        problem_ =
            bin.string() + " is not built (cmake --build <dir> --target publisher-api-server)";
        return;
    }
    WriteFile(dir_ / "secret.txt", secret + "\n");
    // The secret is readable and writable by the owner alone.
    std::filesystem::permissions(dir_ / "secret.txt", std::filesystem::perms::owner_read |
                                                          std::filesystem::perms::owner_write);
    WriteFile(dir_ / "funnels.json", funnelsJson);
    // Port 0 lets the system pick a free one, so several servers can run at once.
    std::vector<std::string> args{bin.string(),
                                  "--port",
                                  "0",
                                  "--data-dir",
                                  (dir_ / "data").string(),
                                  "--secret-file",
                                  (dir_ / "secret.txt").string(),
                                  "--funnels",
                                  (dir_ / "funnels.json").string()};
    // These pointers reach into `args`, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) {
        problem_ = "pipe failed";
        return;
    }
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    // The duplicate must be made before the originals are closed.
    posix_spawn_file_actions_adddup2(&fa, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&fa, out[0]);
    posix_spawn_file_actions_addclose(&fa, out[1]);
    const std::string log = (dir_ / "server.log").string();
    posix_spawn_file_actions_addopen(&fa, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    const int rc = posix_spawn(&pid_, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    // With the parent's write end closed, a child that exits early ends the read below at once
    // instead of after the timeout.
    close(out[1]);
    if (rc != 0) {
        // The value of the pid is unspecified after a failed spawn; -1 keeps the destructor from
        // signalling it.
        pid_ = -1;
        close(out[0]);
        problem_ = "cannot start " + bin.string();
        return;
    }
    // The first line says where it listens.
    std::string line;
    char c;
    // The 10 s apply to each byte, not to the whole line.
    pollfd p{out[0], POLLIN, 0};
    while (poll(&p, 1, 10'000) > 0 && read(out[0], &c, 1) == 1 && c != '\n') line.push_back(c);
    close(out[0]);
    const std::string prefix = "listening on 127.0.0.1:";
    if (line.starts_with(prefix)) port_ = std::stoi(line.substr(prefix.size()));
    if (port_ <= 0) problem_ = "dev server did not start: '" + line + "' " + Log();
}

DevServer::~DevServer() {
    if (pid_ > 0) {
        // The wait reaps the child and makes sure it is gone before the destructor returns.
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
}

std::string DevServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string DevServer::Log() const {
    return ReadFile(dir_ / "server.log");
}

}  // namespace quill::test
