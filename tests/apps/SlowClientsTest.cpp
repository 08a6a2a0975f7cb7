// Clients that open a connection and then send too little, too slowly, must not keep the
// server from answering everyone else.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ApiTestKit.h"

namespace quill::test {
namespace {

// A connection that sent the start of a request and then nothing: the server waits on it.
int HalfOpen(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(fd);
        return -1;
    }
    const std::string start = "POST /v1/tracking HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    if (::send(fd, start.data(), start.size(), MSG_NOSIGNAL) < 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

TEST(SlowClients, FortyHalfOpenConnectionsDoNotDelayAGoodRequest) {
    ApiTestKit kit;
    kit.Start();
    ASSERT_GT(kit.port(), 0) << kit.Log();
    kit.Write("data/version.json", R"({"MPlatform": []})");
    std::vector<int> slow;
    for (int i = 0; i < 40; ++i) {
        const int fd = HalfOpen(kit.port());
        ASSERT_GE(fd, 0) << "connection " << i;
        slow.push_back(fd);
    }
    // The bound is part of the behaviour: a player's request waits on nobody else's.
    httplib::Client client("127.0.0.1", kit.port());
    client.set_connection_timeout(1, 0);
    client.set_read_timeout(1, 0);
    client.set_write_timeout(1, 0);
    const auto r = client.Get("/v1/version");
    for (int fd : slow) ::close(fd);
    ASSERT_TRUE(r) << "no answer within 1 s: " << httplib::to_string(r.error());
    EXPECT_EQ(r->status, 200);
}

}  // namespace
}  // namespace quill::test
