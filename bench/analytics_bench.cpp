// Cost of what every analytics event pays on the main thread before the network: the tracking
// record's JSON, its token and key id, and a frame while tracking posts are in flight.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/runner/RunSettings.h"
#include "engine/scene/World.h"
#include "kit/analytics/VornixApiAnalytics.h"
#include "kit/analytics/VornixApiHelpers.h"
#include "kit/analytics/VornixTracking.h"
#include "kit/settings/VornixSettings.h"
#include "services/Services.h"

namespace {

using namespace quill;

VornixTracking Record(const std::string& value) {
    return {"38400000-8cf0-11bd-b23e-10b96e40000d",
            "com.quill.truckgame",
            "9007199254740993",
            "Linux 6.1.0-18-amd64 x86_64",
            "1.0.0",
            {{"ga_design", value, "1766400000"}}};
}

// A value of about `n` bytes, as a long design event would carry.
std::string Value(int64_t n) {
    return "Rewarded" + std::string(size_t(std::max<int64_t>(n - 8, 0)), 'x');
}

void BM_RecordToJson(benchmark::State& state) {
    const VornixTracking record = Record(Value(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(record.ToJson());
}
BENCHMARK(BM_RecordToJson)->Arg(16)->Arg(4096);

void BM_CreateToken(benchmark::State& state) {
    const std::string body = Record(Value(state.range(0))).ToJson();
    const std::string secret = "Qv7nR2xK9pL4sT8w";
    for (auto _ : state) benchmark::DoNotOptimize(VornixApiHelpers::TokenFor(secret, body));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(body.size()));
}
BENCHMARK(BM_CreateToken)->Arg(16)->Arg(4096);

void BM_KeyId(benchmark::State& state) {
    const std::string secret = "Qv7nR2xK9pL4sT8w";
    for (auto _ : state) benchmark::DoNotOptimize(VornixApiHelpers::KeyIdFor(secret));
}
BENCHMARK(BM_KeyId);

// A loopback port that takes connections (the kernel queues them) and never answers, so posts
// stay in flight for as long as the benchmark runs.
class SilentPort {
public:
    SilentPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
            listen(fd_, 64) == 0 && getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) == 0)
            port_ = ntohs(a.sin_port);
    }
    ~SilentPort() {
        if (fd_ >= 0) close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

void BM_FrameWithTenTrackingPostsInFlight(benchmark::State& state) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "analytics-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        state.SkipWithError("no temp folder");
        return;
    }
    Application::SetPersistentDataPath(pattern);
    SilentPort silent;
    RunSettings::Set("publisherApiSecret", "Qv7nR2xK9pL4sT8w");
    RunSettings::Set("publisherApiSecretFile", "");
    VornixSettings::Unload();
    VornixApiHelpers::ForgetSecret();
    Debug::SetLogEnabled(false);  // the cancelled posts are logged at the end
    World::Get().Reset();
    {
        HttpClient http;
        VornixApiAnalytics::Reset();
        VornixApiAnalytics::client = &http;
        VornixApiAnalytics::AnalyticsUrl =
            "http://127.0.0.1:" + std::to_string(silent.port()) + "/v1/tracking";
        for (int i = 0; i < 10; ++i)
            VornixApiAnalytics::NewEvent("ga_design", "bench;" + std::to_string(i));
        for (auto _ : state) World::Get().Tick(1.0 / 60);
        state.counters["in_flight"] = double(http.pendingCount());
        http.Shutdown();
    }
    VornixApiAnalytics::Reset();
    Services::Reset();
    RunSettings::Clear();
    VornixSettings::Unload();
    VornixApiHelpers::ForgetSecret();
    Debug::SetLogEnabled(true);
    std::error_code ec;
    std::filesystem::remove_all(pattern, ec);
}
BENCHMARK(BM_FrameWithTenTrackingPostsInFlight);

}  // namespace

BENCHMARK_MAIN();
