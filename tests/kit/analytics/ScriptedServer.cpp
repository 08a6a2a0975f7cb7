/*
 * Plays scripted replies to HTTP clients from one background thread. The constructor opens the
 * listening socket and a wake pipe, then starts the thread, which polls both and handles one
 * connection at a time. Each request is stored under the mutex before its reply is acted on, so a
 * client that has its answer can already find the request in Received. The destructor writes to
 * the pipe to end the loop and joins the thread before it closes any descriptor.
 */
#include "ScriptedServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace quill::test {

namespace {

int Listen(int* port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // The port stays 0, so bind lets the system choose a free one, and getsockname then reads back
    // which it was.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("scripted server: cannot listen on loopback");
    *port = ntohs(a.sin_port);
    return fd;
}

void SendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a connection
        // closed by the client into an error return; without it SIGPIPE could end the whole test
        // process.
        const ssize_t n = send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return;
        done += size_t(n);
    }
}

}  // namespace

ScriptedServer::ScriptedServer(std::vector<Reply> script) : script_(std::move(script)) {
    // An empty script becomes one default reply, status 200 with no body. Serve relies on at least
    // one entry, because it computes size() - 1.
    if (script_.empty()) script_.push_back({});
    listener_ = Listen(&port_);
    if (pipe(wake_) != 0) throw std::runtime_error("scripted server: pipe failed");
    // The thread starts last because Serve reads the script, the listener and the pipe at once.
    thread_ = std::thread([this] { Serve(); });
}

ScriptedServer::~ScriptedServer() {
    (void)!write(wake_[1], "x", 1);
    // After the join nothing else touches held_ or the descriptors, so they can be closed without
    // a lock.
    thread_.join();
    for (int fd : held_) close(fd);
    close(listener_);
    close(wake_[0]);
    close(wake_[1]);
}

std::string ScriptedServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<ScriptedServer::Request> ScriptedServer::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

bool ScriptedServer::WaitReceived(size_t n) const {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        {
            // The lock is held for the check alone and released before the sleep, so that Handle
            // can add requests meanwhile.
            std::lock_guard lock(mutex_);
            if (received_.size() >= n) return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

int ScriptedServer::ClosedPort() {
    int port = 0;
    // The system picks a free port, and closing its listener leaves connections to that port
    // without an answerer.
    const int fd = Listen(&port);
    close(fd);
    return port;
}

void ScriptedServer::Serve() {
    size_t next = 0;
    for (;;) {
        pollfd p[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
        if (poll(p, 2, -1) < 0) return;
        // The wake pipe is looked at before the listener, so shutdown wins over a waiting
        // connection.
        if (p[1].revents) return;
        const int c = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0) continue;
        // With two replies, connections 0, 1, 2 and 3 get replies 0, 1, 1 and 1. A failed accept
        // uses up no reply.
        const Reply& reply = script_[std::min(next++, script_.size() - 1)];
        Handle(c, reply);
    }
}

void ScriptedServer::Handle(int fd, const Reply& reply) {
    // Limits each recv to 10 seconds, so a silent client cannot block the only server thread for
    // good.
    timeval tv{10, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    std::string got;
    char buf[4096];
    size_t headerEnd = std::string::npos;
    // The blank line may be split between two reads, so the whole text is searched again after
    // each one.
    while ((headerEnd = got.find("\r\n\r\n")) == std::string::npos) {
        const ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) break;
        got.append(buf, size_t(n));
    }
    Request rq;
    // If the headers never end, the request is still recorded, with its fields empty.
    if (headerEnd != std::string::npos) {
        const std::string head = got.substr(0, headerEnd);
        size_t lineEnd = head.find("\r\n");
        const std::string first = head.substr(0, lineEnd);
        // For "POST /v1/x HTTP/1.1" the spaces are at 4 and 10, which gives the method "POST" and
        // the 5 characters "/v1/x" as target.
        const size_t s1 = first.find(' '), s2 = first.find(' ', s1 + 1);
        rq.method = first.substr(0, s1);
        rq.target = first.substr(s1 + 1, s2 - s1 - 1);
        while (lineEnd != std::string::npos) {
            const size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            // On the last header line lineEnd is npos; substr cuts the huge count down to the rest
            // of the text, and the loop then ends.
            const std::string line = head.substr(start, lineEnd - start);
            const size_t colon = line.find(':');
            if (colon == std::string::npos) continue;
            size_t v = colon + 1;
            while (v < line.size() && line[v] == ' ') ++v;
            rq.headers.Add(line.substr(0, colon), line.substr(v));
        }
        size_t length = 0;
        if (rq.headers.Has("Content-Length")) length = std::stoul(rq.headers.Get("Content-Length"));
        // Bytes read past the blank line already belong to the body; the loop below fetches what
        // Content-Length still lacks.
        rq.body = got.substr(headerEnd + 4);
        while (rq.body.size() < length) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            rq.body.append(buf, size_t(n));
        }
    }
    {
        std::lock_guard lock(mutex_);
        received_.push_back(std::move(rq));
    }
    switch (reply.act) {
        case Act::Answer:
            SendAll(fd, "HTTP/1.1 " + std::to_string(reply.status) +
                            " Scripted\r\nContent-Type: text/plain\r\nContent-Length: " +
                            std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" +
                            reply.body);
            break;
        case Act::Hold:
            // The return skips the close below, so the client keeps waiting on an open connection
            // until the destructor closes it.
            held_.push_back(fd);
            return;
        case Act::Drop:
            break;
        case Act::Garbage:
            SendAll(fd, "this is not an HTTP answer\r\n\r\n");
            break;
    }
    close(fd);
}

}  // namespace quill::test
