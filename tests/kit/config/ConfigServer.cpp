/*
 * Serves canned answers over real HTTP on a loopback port. The constructor registers the route,
 * binds, and starts the listening thread; the destructor ends that thread. Handler and test
 * threads share the status, the body and the list of received requests, so each access to them
 * takes mutex_.
 */
#include "ConfigServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <stdexcept>

namespace quill::test {

ConfigServer::ConfigServer() {
    // Process-wide: by default, writing to a socket whose peer has closed would kill the test
    // program.
    std::signal(SIGPIPE, SIG_IGN);
    http_.Get(R"(/v1/abtests/([^/]+))", [this](const httplib::Request& rq, httplib::Response& rs) {
        std::lock_guard lock(mutex_);
        received_.push_back({rq.target, rq.headers});
        rs.status = status_;
        rs.set_content(body_, "application/json");
    });
    // Binding comes before the thread starts, so the port is already known when the constructor
    // returns.
    port_ = http_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("config server: cannot bind a loopback port");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    for (int i = 0; i < 10'000 && !http_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!http_.is_running()) throw std::runtime_error("config server: did not start listening");
}

ConfigServer::~ConfigServer() {
    // stop() must come first: it makes listen_after_bind return, and join would otherwise wait
    // forever.
    http_.stop();
    thread_.join();
}

void ConfigServer::Answer(int status, std::string body) {
    std::lock_guard lock(mutex_);
    status_ = status;
    body_ = std::move(body);
}

std::vector<ConfigServer::Request> ConfigServer::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

int ConfigServer::ClosedPort() {
    // Bound and closed again: nobody listens there right after.
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back; a failure leaves
    // -1.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = -1;
    if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    close(fd);
    return port;
}

}  // namespace quill::test
