#pragma once
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpHeaders.h"

namespace quill::test {

// A loopback HTTP/1.1 server on a free port that answers each connection from a script, for
// the network faults a real server rarely produces on demand. Runs on its own thread; every
// request is recorded as it arrived.
class ScriptedServer {
public:
    enum class Act {
        Answer,   // status and body, then close
        Hold,     // read the request, never answer (until the server goes away)
        Drop,     // read the request, close without a byte
        Garbage,  // answer bytes that are not HTTP
    };
    struct Reply {
        Act act = Act::Answer;
        int status = 200;
        std::string body;
    };
    struct Request {
        std::string method, target, body;
        HttpHeaders headers;
    };

    // Connections are answered by the script in order; the last reply repeats.
    explicit ScriptedServer(std::vector<Reply> script);
    ~ScriptedServer();
    ScriptedServer(const ScriptedServer&) = delete;
    ScriptedServer& operator=(const ScriptedServer&) = delete;

    std::string Url(const std::string& path) const;
    std::vector<Request> Received() const;
    // Waits (bounded by 10 s) until `n` requests have arrived.
    bool WaitReceived(size_t n) const;

    // A loopback port nobody listens on.
    static int ClosedPort();

private:
    void Serve();
    void Handle(int fd, const Reply& reply);

    std::vector<Reply> script_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    int port_ = 0;
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<Request> received_;
    std::vector<int> held_;
};

}  // namespace quill::test
