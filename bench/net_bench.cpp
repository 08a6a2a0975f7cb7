// Network costs on the main thread: a frame while ten requests are in flight, ten round trips to
// a loopback server, and the signing the publisher kit does per request.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/AsciiText.h"
#include "engine/net/Base64.h"
#include "engine/net/Digest.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"

namespace {

using quill::HttpClient;
using quill::HttpResponse;
using quill::World;

// Game seconds handed to each Tick, about 16.7 ms. It sets how far the world advances, not how
// long a tick takes, since the loops here tick without sleeping.
constexpr double kFrame = 1.0 / 60;

// A minimal loopback HTTP/1.1 server on raw sockets: either answers every request with "ok"
// (keep-alive) or reads requests and never answers, so they stay in flight.
class BenchServer {
public:
    // Binds to port 0, so the kernel picks a free port, and getsockname then writes the chosen one
    // back into the same struct. The acceptor thread starts last because Accept() reads listener_
    // at once. If a call in the chain fails, the constructor throws before a thread exists.
    explicit BenchServer(bool answer) : answer_(answer) {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
            listen(listener_, 64) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            throw std::runtime_error("bench server: cannot listen on loopback");
        port_ = ntohs(a.sin_port);
        acceptor_ = std::thread([this] { Accept(); });
    }
    // The order matters. The acceptor is joined first, so nothing can add to workers_ while it is
    // walked without the lock. Shutting the connections down then makes a blocked recv return,
    // which ends each Serve(). Descriptors are closed after the joins, so no worker can be left
    // reading a number the system has handed out again.
    ~BenchServer() {
        stop_ = true;
        shutdown(listener_, SHUT_RDWR);
        acceptor_.join();
        {
            std::lock_guard lock(mutex_);
            for (int c : connections_) shutdown(c, SHUT_RDWR);
        }
        for (auto& t : workers_) t.join();
        for (int c : connections_) close(c);
        close(listener_);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    int requestsSeen() const { return seen_; }

private:
    void Accept() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            // The 100 ms timeout bounds how long the thread can go without looking at stop_.
            if (poll(&p, 1, 100) <= 0) continue;
            const int c = accept(listener_, nullptr, nullptr);
            if (c < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.push_back(c);
            workers_.emplace_back([this, c] { Serve(c); });
        }
    }
    // A request may arrive in pieces, or several in one read, so bytes collect in `got` and only
    // complete header blocks are taken off. "A\r\n\r\nB" counts one request and leaves "B" for the
    // next recv.
    void Serve(int c) {
        std::string got;
        char buf[4096];
        for (;;) {
            const ssize_t n = recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            got.append(buf, size_t(n));
            // Requests here are GETs: a header block, no body.
            for (size_t end; (end = got.find("\r\n\r\n")) != std::string::npos;) {
                got.erase(0, end + 4);
                ++seen_;
                if (!answer_) continue;
                // Content-Length tells the client where the body ends, so the connection can stay
                // open. The array's closing NUL is left out by the -1, and MSG_NOSIGNAL turns a
                // write to a closed peer into an error instead of a SIGPIPE.
                static const char kReply[] = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";
                (void)send(c, kReply, sizeof kReply - 1, MSG_NOSIGNAL);
            }
        }
    }

    bool answer_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    // Atomic because the workers count while the benchmark thread polls requestsSeen().
    std::atomic<int> seen_{0};
    std::thread acceptor_;
    std::mutex mutex_;
    // An entry stays after its worker has returned, so the destructor closes each descriptor once.
    std::vector<int> connections_;
    std::vector<std::thread> workers_;
};

// One frame while ten requests wait on a server that never answers.
void BM_FrameWithTenRequestsInFlight(benchmark::State& state) {
    World::Get().Reset();
    BenchServer server(false);
    {
        HttpClient client;
        int answered = 0;
        for (int i = 0; i < 10; ++i)
            client.Get(server.Url(), [&](const HttpResponse&) { ++answered; });
        // Waits for up to 5000 sleeps of 1 ms until the server has read all ten requests, so the
        // timed frames don't include connecting. On failure SkipWithError makes the loop below run
        // no iterations.
        for (int i = 0; i < 5000 && server.requestsSeen() < 10; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (server.requestsSeen() < 10)
            state.SkipWithError("the requests never reached the server");
        for (auto _ : state) World::Get().Tick(kFrame);
        state.counters["inFlight"] = double(client.pendingCount());
        // The callbacks hold a reference to `answered`, so they must be finished before this block
        // ends. The check below relies on Shutdown() calling back for each cancelled request.
        client.Shutdown();
        if (answered != 10) state.SkipWithError("shutdown did not cancel every request");
    }
    World::Get().Reset();
}
BENCHMARK(BM_FrameWithTenRequestsInFlight);

// Ten GETs sent in one frame, then frames until all ten answers were handed over.
void BM_TenRoundTrips(benchmark::State& state) {
    World::Get().Reset();
    BenchServer server(true);
    HttpClient client;
    // Summed over all batches; kAvgIterations divides it by the iteration count at the end. As
    // frames run back to back, the figure depends on the machine's speed and is not a count at 60
    // Hz.
    int64_t frames = 0;
    for (auto _ : state) {
        int answered = 0;
        for (int i = 0; i < 10; ++i)
            client.Get(server.Url(), [&](const HttpResponse&) { ++answered; });
        // The limit is real time, because game time runs ahead of the clock in this loop.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (; answered < 10 && std::chrono::steady_clock::now() < giveUp; ++frames)
            World::Get().Tick(kFrame);
        if (answered < 10) {
            state.SkipWithError("answers missing");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * 10);
    state.counters["framesPerBatch"] =
        benchmark::Counter(double(frames), benchmark::Counter::kAvgIterations);
    client.Shutdown();
    World::Get().Reset();
}
// Wall time, since a round trip is partly spent in the server's threads, which the benchmark
// thread's CPU time would miss.
BENCHMARK(BM_TenRoundTrips)->UseRealTime();

const std::string kSecret = "0123456789abcdef";
const std::string kRecord =
    R"({"idfa":"","bundle_id":"com.quill.truckgame","session_id":"5210937422716581904",)"
    R"("os":"Linux 6.1","build":"1.0.0","metrics":[{"evt":"ga_design","value":)"
    R"("Interstitial;Show","ts":"1700000000"}]})";

// The 43-character token the kit puts on a tracking post.
void BM_TrackingToken(benchmark::State& state) {
    for (auto _ : state) {
        std::string token = quill::Base64::Encode(quill::Digest::HmacSha256(
            quill::AsciiText::FromUtf8(kSecret), quill::AsciiText::FromUtf8(kRecord)));
        token.pop_back();
        benchmark::DoNotOptimize(token);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(kRecord.size()));
}
BENCHMARK(BM_TrackingToken);

void BM_KeyId(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(quill::Digest::Md5Hex(kSecret));
}
BENCHMARK(BM_KeyId);

}  // namespace

BENCHMARK_MAIN();
