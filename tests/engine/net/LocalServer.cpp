/*
 * Gives network tests a real HTTP peer whose answers, delays and failures they control. The
 * constructor registers the routes, binds a port and only then listens on a second thread, so a
 * constructed server already has a usable URL. Handlers run on the library's threads, so the hold
 * route, Release() and WaitHeld() share their state under one mutex and one condition variable.
 */
#include "LocalServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace quill::test {

LocalServer::LocalServer() {
    // A client that hangs up mid-answer must not kill the test program.
    std::signal(SIGPIPE, SIG_IGN);
    // Names are lower-cased so that tests can look up one key whatever case the client sent. A
    // repeated header keeps just the last value visited, because each assignment replaces the one
    // before.
    const auto echo = [](const httplib::Request& rq, httplib::Response& rs) {
        nlohmann::json fields = nlohmann::json::object();
        for (const auto& [name, value] : rq.headers) {
            std::string lower = name;
            for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            fields[lower] = value;
        }
        const nlohmann::json out = {{"method", rq.method}, {"body", rq.body}, {"headers", fields}};
        rs.set_header("X-Reply", "yes");
        rs.set_content(out.dump(), "application/json");
    };
    http_.Get("/echo", echo);
    http_.Post("/echo", echo);
    http_.Put("/echo", echo);
    http_.Get(R"(/status/(\d+))", [](const httplib::Request& rq, httplib::Response& rs) {
        rs.status = std::stoi(rq.matches[1]);
        rs.set_content("status " + std::string(rq.matches[1]), "text/plain");
    });
    http_.Get("/hold", [this](const httplib::Request&, httplib::Response& rs) {
        std::unique_lock lock(mutex_);
        ++held_;
        // Handlers wait on changed_ for released_ while WaitHeld() waits on it for held_, so
        // notify_one could wake the wrong kind of waiter.
        changed_.notify_all();
        changed_.wait(lock, [this] { return released_; });
        --held_;
        rs.set_content("released", "text/plain");
    });
    http_.Get("/truncated", [](const httplib::Request&, httplib::Response& rs) {
        rs.set_content_provider(100, "text/plain", [](size_t, size_t, httplib::DataSink& sink) {
            sink.write("0123456789", 10);
            return false;  // drops the connection 90 bytes short
        });
    });
    http_.Get("/notjson", [](const httplib::Request&, httplib::Response& rs) {
        rs.set_content("{not json", "application/json");
    });
    http_.set_keep_alive_timeout(1);
    // Binding comes before the thread starts, so port_ is final before another thread can run.
    port_ = http_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server: cannot bind a loopback port");
    thread_ = std::thread([this] { http_.listen_after_bind(); });
    // stop() does nothing until listening has begun, so a short test must not end before that.
    for (int i = 0; i < 10'000 && !http_.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!http_.is_running()) throw std::runtime_error("test server: did not start listening");
}

LocalServer::~LocalServer() {
    // Held handlers must be let go first, or they would wait for ever and the join below would
    // never return.
    Release();
    http_.stop();
    thread_.join();
}

std::string LocalServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LocalServer::Release() {
    std::lock_guard lock(mutex_);
    released_ = true;
    changed_.notify_all();
}

bool LocalServer::WaitHeld(size_t n) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10), [&] { return held_ >= n; });
}

int LocalServer::ClosedPort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose, and getsockname then reports the choice in network byte
    // order.
    a.sin_port = 0;
    socklen_t len = sizeof a;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
        throw std::runtime_error("test server: cannot find a free port");
    close(fd);  // bound but never listened on: connecting is refused
    return ntohs(a.sin_port);
}

}  // namespace quill::test
