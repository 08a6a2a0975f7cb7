#pragma once
#include <string>
#include <thread>

namespace quill::test {

// Accepts one connection on a free loopback port, keeps the request's header block exactly as
// it came over the wire, and answers "204 No Content".
class RawCapture {
public:
    RawCapture();
    ~RawCapture();

    std::string Url(const std::string& path) const;
    // The bytes up to the blank line; waits for the connection (bounded by a 10 s receive
    // timeout on the accepted socket).
    std::string Headers();

private:
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::string headers_;
};

}  // namespace quill::test
