#pragma once
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace quill::test {

// A cpp-httplib server on a free loopback port, run on its own thread for one test:
//   /echo (GET, POST, PUT)  JSON of the method, body and the fields received (names lower case)
//   /status/<n>             answers status n with the text "status <n>"
//   /hold                   answers "released" only after Release()
//   /truncated              promises 100 bytes, sends 10 and drops the connection
//   /notjson                answers a body that is not JSON
class LocalServer {
public:
    LocalServer();
    ~LocalServer();

    std::string Url(const std::string& path) const;
    // Lets every held request (and later ones) answer.
    void Release();
    // Waits until `n` requests are being held; false if that did not happen within 10 s.
    bool WaitHeld(size_t n);

    // A loopback port nobody listens on.
    static int ClosedPort();

private:
    httplib::Server http_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool released_ = false;
    size_t held_ = 0;
};

}  // namespace quill::test
