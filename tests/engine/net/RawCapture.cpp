/*
 * Records a client's request bytes with plain sockets, so no HTTP library can tidy them first. The
 * constructor listens and starts a thread that serves a single connection. Headers() joins that
 * thread before reading its result, which is why headers_ needs no mutex.
 */
#include "RawCapture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace quill::test {

RawCapture::RawCapture() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("raw capture: cannot listen on loopback");
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
        pollfd p{listener_, POLLIN, 0};
        // With no client the thread gives up after ten seconds, so a join still ends and headers_
        // stays empty.
        if (poll(&p, 1, 10'000) <= 0) return;
        const int c = accept(listener_, nullptr, nullptr);
        if (c < 0) return;
        timeval tv{10, 0};
        setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        std::string got;
        char buf[4096];
        // The whole buffer is searched each time because the blank line can be split between two
        // reads.
        while (got.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, size_t(n));
        }
        // If no blank line arrived, find gives npos and substr keeps everything received.
        headers_ = got.substr(0, got.find("\r\n\r\n"));
        const char reply[] = "HTTP/1.1 204 No Content\r\nConnection: close\r\n\r\n";
        (void)send(c, reply, sizeof reply - 1, MSG_NOSIGNAL);
        close(c);
    });
}

RawCapture::~RawCapture() {
    if (thread_.joinable()) thread_.join();
    close(listener_);
}

std::string RawCapture::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string RawCapture::Headers() {
    if (thread_.joinable()) thread_.join();
    return headers_;
}

}  // namespace quill::test
