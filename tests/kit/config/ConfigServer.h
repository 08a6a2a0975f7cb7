#pragma once
#include <httplib.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quill::test {

// A loopback stand-in for the publisher API's remote-config route, on its own thread: GET
// /v1/abtests/<package> answers the status and body set last; every request's address and
// fields are kept. Other paths answer 404.
class ConfigServer {
public:
    ConfigServer();
    ~ConfigServer();
    ConfigServer(const ConfigServer&) = delete;
    ConfigServer& operator=(const ConfigServer&) = delete;

    void Answer(int status, std::string body);
    int port() const { return port_; }

    struct Request {
        std::string target;
        httplib::Headers headers;
    };
    std::vector<Request> Received() const;

    // A loopback port nobody listens on.
    static int ClosedPort();

private:
    httplib::Server http_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    int status_ = 200;
    std::string body_ = "[]";
    std::vector<Request> received_;
};

}  // namespace quill::test
