/*
 * Drives the HTTP client against local test servers and checks what is sent, when answers arrive
 * and how failures are reported. A request goes out on a network thread, its finished answer waits
 * in the client, and the next World tick runs the callback on the main thread. The tests therefore
 * tick frames until a Seen record shows a call, or wait without a frame to examine an answer not
 * yet handed over. Cancel and Shutdown are the other ways a request can end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "LocalServer.h"
#include "RawCapture.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace quill::test {
namespace {

// Frame time in seconds given to each Tick. It is independent of the real time the loops below
// spend sleeping.
constexpr double kFrame = 1.0 / 60;

// Every line logged while it lives.
struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    // Declared after the vector, so the lines exist before the first message can arrive. The
    // capture keeps a pointer to this object, so a LogCapture has to stay where it was built.
    int id = Debug::AddCapture([this](LogLevel l, const std::string& m) {
        lines.push_back({l, m});
    });
    // Without the removal a later log line would be written into a destroyed vector.
    ~LogCapture() { Debug::RemoveCapture(id); }
    bool Has(LogLevel level, const std::string& fragment) const {
        for (auto& [l, m] : lines)
            if (l == level && m.find(fragment) != std::string::npos) return true;
        return false;
    }
};

// What one callback saw.
struct Seen {
    int calls = 0;
    HttpResponse response;
    std::thread::id thread;
    int64_t frame = -1;
    // The callback points back at this Seen, which must stay in place until the request is
    // answered, cancelled or dropped. Repeated calls add to the count and overwrite the rest, so a
    // test can tell one delivery from two.
    HttpClient::Callback Record() {
        return [this](const HttpResponse& r) {
            ++calls;
            response = r;
            thread = std::this_thread::get_id();
            // Lets a test compare the delivery with the current frame and so prove which tick ran
            // the callback.
            frame = Time::frameCount;
        };
    }
    // Parses the JSON description of the request that /echo sends back. It throws when the body is
    // not JSON, for instance when no answer came.
    nlohmann::json Echo() const { return nlohmann::json::parse(response.body); }
};

class HttpClientTest : public ::testing::Test {
protected:
    // The client is a member and already exists when this runs, so its delivery hook has to
    // survive the reset for answers to arrive at all.
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override { World::Get().Reset(); }

    // Ticks frames until `done` holds. Bounded, so a lost answer fails instead of hanging; the
    // short sleep only keeps the loop from spinning while the network thread works.
    static bool PumpUntil(const std::function<bool()>& done, int maxFrames = 5000) {
        // The condition is tested before the first tick, so one that already holds runs no frame.
        // 5000 rounds of 2 ms give an answer about ten seconds.
        for (int i = 0; i < maxFrames && !done(); ++i) {
            World::Get().Tick(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, since the last permitted tick may have brought the answer.
        return done();
    }
    // Waits, without running a frame, until `n` answers wait for the next frame.
    bool WaitFinished(size_t n) {
        for (int i = 0; i < 5000 && client.finishedCount() < n; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        return client.finishedCount() >= n;
    }

    LocalServer server;  // declared first: the client (and its connections) goes first
    HttpClient client;
    const std::thread::id mainThread = std::this_thread::get_id();
};

// ---- round trips ----

struct MethodCase {
    HttpMethod method;
    std::string body;
};
void PrintTo(const MethodCase& c, std::ostream* os) {
    *os << MethodName(c.method);
}

// The fixture already derives from Test, so the parameter comes in through WithParamInterface
// instead of TestWithParam.
class HttpRoundTrip : public HttpClientTest, public ::testing::WithParamInterface<MethodCase> {};

TEST_P(HttpRoundTrip, SendsMethodBodyDefaultsAndOverrides) {
    // Three defaults for three outcomes: the first is left alone, the second is replaced under the
    // same spelling, the third under another.
    client.SetDefaultHeader("X-Shared", "d");
    client.SetDefaultHeader("User-Agent", "ua-default");
    client.SetDefaultHeader("x-app-build", "1.0");
    HttpRequest rq;
    rq.method = GetParam().method;
    rq.url = server.Url("/echo");
    rq.body = GetParam().body;
    rq.headers.Set("User-Agent", "ua-request");
    rq.headers.Set("X-App-Build", "2.0");  // same field, other spelling
    Seen seen;
    client.Send(rq, seen.Record());
    ASSERT_TRUE(PumpUntil([&] { return seen.calls > 0; }));

    const HttpResponse& r = seen.response;
    EXPECT_TRUE(r.ok()) << r.Describe();
    EXPECT_EQ(r.status, 200);
    EXPECT_EQ(r.error, HttpError::None);
    EXPECT_EQ(r.method, GetParam().method);
    EXPECT_EQ(r.headers.Get("x-reply"), "yes");
    const nlohmann::json echo = seen.Echo();
    EXPECT_EQ(echo["method"], MethodName(GetParam().method));
    EXPECT_EQ(echo["body"], GetParam().body);
    // The echo is searched by lower-case names. The "-" fallback makes a missing field fail the
    // comparison instead of throwing.
    const nlohmann::json& h = echo["headers"];
    EXPECT_EQ(h.value("x-shared", "-"), "d");
    EXPECT_EQ(h.value("user-agent", "-"), "ua-request");
    EXPECT_EQ(h.value("x-app-build", "-"), "2.0");
    // An Expect field would ask the server for an interim answer before the body is sent, which
    // costs a round trip.
    EXPECT_FALSE(h.contains("expect"));
    EXPECT_EQ(client.pendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Methods, HttpRoundTrip,
                         ::testing::Values(MethodCase{HttpMethod::Get, ""},
                                           MethodCase{HttpMethod::Post, R"({"evt":"ga_user"})"},
                                           MethodCase{HttpMethod::Put, "line one\nline two"}));

TEST_F(HttpClientTest, TheWireCarriesDefaultsThenOverridesAndEmptyValues) {
    // The raw bytes show what the parsed echo does not: the order of the fields, their spelling
    // and a field with no value.
    RawCapture wire;
    client.SetDefaultHeader("Content-Type", "application/json");
    client.SetDefaultHeader("X-Empty", "");
    client.SetDefaultHeader("Authorization", "hmac default");
    HttpRequest rq;
    rq.method = HttpMethod::Post;
    rq.url = wire.Url("/v1/tracking");
    rq.body = "{}";
    rq.headers.Set("authorization", "HMAC own");
    Seen seen;
    client.Send(rq, seen.Record());
    // Read before any frame has run, as sending does not depend on a tick.
    const std::string block = wire.Headers();
    ASSERT_TRUE(PumpUntil([&] { return seen.calls > 0; }));
    EXPECT_EQ(seen.response.status, 204);
    EXPECT_NE(block.find("POST /v1/tracking HTTP/1.1\r\n"), std::string::npos) << block;
    const size_t type = block.find("\r\nContent-Type: application/json\r\n");
    const size_t empty = block.find("\r\nX-Empty:\r\n");
    // The replacing field keeps the request's spelling, lower case here, and takes the place of
    // the default instead of standing beside it.
    const size_t own = block.find("\r\nauthorization: HMAC own\r\n");
    EXPECT_NE(type, std::string::npos) << block;
    EXPECT_NE(empty, std::string::npos) << block;
    EXPECT_NE(own, std::string::npos) << block;
    EXPECT_LT(empty, own) << "defaults first, the request's own fields after them";
    EXPECT_EQ(block.find("hmac default"), std::string::npos) << block;
    EXPECT_EQ(block.find("Expect"), std::string::npos) << block;
}

TEST_F(HttpClientTest, EachRequestTakesTheDefaultsAsTheyWereWhenSent) {
    client.SetDefaultHeader("Authorization", "hmac first");
    Seen first, second, third;
    client.Get(server.Url("/echo"), first.Record());
    // Changed while the first request may still be under way. That request has to keep "hmac
    // first", so the defaults are fixed at the moment of sending.
    client.SetDefaultHeader("authorization", "HMAC second");
    client.Get(server.Url("/echo"), second.Record());
    EXPECT_TRUE(client.RemoveDefaultHeader("AUTHORIZATION"));
    // The removal above ignored case and took the field, so a second one finds nothing and returns
    // false.
    EXPECT_FALSE(client.RemoveDefaultHeader("Authorization"));
    client.Get(server.Url("/echo"), third.Record());
    ASSERT_TRUE(PumpUntil([&] { return first.calls && second.calls && third.calls; }));
    EXPECT_EQ(first.Echo()["headers"].value("authorization", "-"), "hmac first");
    EXPECT_EQ(second.Echo()["headers"].value("authorization", "-"), "HMAC second");
    EXPECT_FALSE(third.Echo()["headers"].contains("authorization"));
}

TEST_F(HttpClientTest, ACallbackMaySendTheNextRequest) {
    Seen second;
    int firstCalls = 0;
    client.Post(server.Url("/echo"), "one", [&](const HttpResponse& r) {
        ++firstCalls;
        // This adds a request while the client is still handing out answers, so delivery has to
        // cope with its own bookkeeping changing under it. The body "one" comes back from the echo
        // and goes out again as "one two".
        client.Put(server.Url("/echo"),
                   nlohmann::json::parse(r.body)["body"].get<std::string>() + " two",
                   second.Record());
    });
    ASSERT_TRUE(PumpUntil([&] { return second.calls > 0; }));
    EXPECT_EQ(firstCalls, 1);
    EXPECT_EQ(second.Echo()["body"], "one two");
}

// ---- delivery on the main thread, inside a frame ----

TEST_F(HttpClientTest, AnswersAreHandedOverOnlyInsideTickOnTheMainThread) {
    Seen seen;
    client.Get(server.Url("/echo"), seen.Record());
    // The answer is complete now, but no frame has run. It still counts as pending, because
    // pendingCount drops at delivery and not at arrival.
    ASSERT_TRUE(WaitFinished(1));
    EXPECT_EQ(seen.calls, 0) << "an answer ran outside a frame";
    EXPECT_EQ(client.pendingCount(), 1u);

    World::Get().Tick(kFrame);
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.thread, mainThread);
    // No tick has run since the callback, so equal counts mean it ran within that very frame.
    EXPECT_EQ(seen.frame, Time::frameCount);
    EXPECT_EQ(client.pendingCount(), 0u);
    EXPECT_EQ(client.finishedCount(), 0u);
}

TEST_F(HttpClientTest, AFrameReturnsWhileTheAnswerIsHeld) {
    Seen seen;
    client.Get(server.Url("/hold"), seen.Record());
    // Without this wait the three ticks could pass before the request had reached the server, and
    // the test would prove nothing about a held answer.
    ASSERT_TRUE(server.WaitHeld(1));
    for (int i = 0; i < 3; ++i) World::Get().Tick(kFrame);
    EXPECT_EQ(seen.calls, 0);
    EXPECT_EQ(client.pendingCount(), 1u);
    EXPECT_EQ(client.finishedCount(), 0u);

    // Lets the held answer go, so the same request completes normally after the idle frames.
    server.Release();
    ASSERT_TRUE(PumpUntil([&] { return seen.calls > 0; }));
    EXPECT_TRUE(seen.response.ok());
    EXPECT_EQ(seen.response.body, "released");
}

// ---- faults ----

enum class Target { Path, Address, ClosedPort };
// One expected outcome per way to fail. The closed port is found at run time, so that case names a
// target kind and leaves the address empty.
struct FaultCase {
    const char* name;
    Target target;
    std::string where;  // path on the test server, or a whole address
    int timeoutMs;
    HttpError error;
    long status;
    std::string describes;  // a piece of Describe()
};
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class HttpFaults : public HttpClientTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(HttpFaults, ArriveAsAnswersInAFrame) {
    const FaultCase& c = GetParam();
    HttpRequest rq;
    rq.url = c.target == Target::Path ? server.Url(c.where)
             : c.target == Target::Address
                 ? c.where
                 : "http://127.0.0.1:" + std::to_string(LocalServer::ClosedPort()) + "/x";
    rq.timeout = std::chrono::milliseconds(c.timeoutMs);
    // Keeps the connection limit within the limit for the whole request, so the 300 ms case is not
    // left with a longer time to connect.
    rq.connectTimeout = std::min(rq.connectTimeout, rq.timeout);
    Seen seen;
    client.Send(rq, seen.Record());
    ASSERT_TRUE(PumpUntil([&] { return seen.calls > 0; }));
    const HttpResponse& r = seen.response;
    EXPECT_EQ(seen.calls, 1);
    EXPECT_EQ(seen.thread, mainThread);
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.error, c.error) << ErrorName(r.error) << ": " << r.errorText;
    // Status and error are independent. An HTTP 500 is a complete answer with error None, a
    // truncated body has status 200 with a Transport error, and 0 means that no status was
    // received.
    EXPECT_EQ(r.status, c.status);
    EXPECT_NE(r.Describe().find(c.describes), std::string::npos) << r.Describe();
    // Even a request refused before any connection reports the address it was given.
    EXPECT_EQ(r.url, rq.url);
}

// "onnect" omits the first letter so that either case of it matches. The empty piece in
// truncatedBody is found in any text, so that row makes no demand on the description. The last
// three rows are turned down as Invalid and still arrive through a callback in a frame.
INSTANTIATE_TEST_SUITE_P(
    Cases, HttpFaults,
    ::testing::Values(
        FaultCase{"refused", Target::ClosedPort, "", 30'000, HttpError::Connect, 0, "onnect"},
        FaultCase{"timeout", Target::Path, "/hold", 300, HttpError::Timeout, 0, "timed out"},
        FaultCase{"serverError", Target::Path, "/status/500", 30'000, HttpError::None, 500,
                  "HTTP 500"},
        FaultCase{"notFound", Target::Path, "/status/404", 30'000, HttpError::None, 404,
                  "HTTP 404"},
        FaultCase{"truncatedBody", Target::Path, "/truncated", 30'000, HttpError::Transport, 200,
                  ""},
        FaultCase{"plainHttpToRemoteHost", Target::Address, "http://example.com/v1/tracking",
                  30'000, HttpError::Invalid, 0, "loopback"},
        FaultCase{"otherScheme", Target::Address, "ftp://127.0.0.1/file", 30'000,
                  HttpError::Invalid, 0, "scheme"},
        FaultCase{"malformed", Target::Address, "http://[oops", 30'000, HttpError::Invalid, 0,
                  "malformed"}));

TEST_F(HttpClientTest, AServerErrorStillCarriesItsBody) {
    Seen seen;
    client.Get(server.Url("/status/500"), seen.Record());
    ASSERT_TRUE(PumpUntil([&] { return seen.calls > 0; }));
    EXPECT_EQ(seen.response.body, "status 500");
}

TEST_F(HttpClientTest, ACallbackThrowingOnABadBodyIsLoggedAndTheFrameGoesOn) {
    LogCapture log;
    Seen after;
    int parsed = 0;
    client.Get(server.Url("/notjson"), [&](const HttpResponse& r) {
        // The parse throws, so the counter below it stays at 0. The client catches the exception
        // and logs it with the method and address of the request.
        [[maybe_unused]] const auto j = nlohmann::json::parse(r.body);
        ++parsed;
    });
    // The bad answer is already waiting before the second request is sent, so the good answer has
    // to come through after the exception.
    ASSERT_TRUE(WaitFinished(1));
    client.Get(server.Url("/echo"), after.Record());
    ASSERT_TRUE(PumpUntil([&] { return after.calls > 0; }));
    EXPECT_EQ(parsed, 0);
    EXPECT_TRUE(log.Has(LogLevel::Error, "HTTP callback of GET " + server.Url("/notjson")));
    EXPECT_TRUE(log.Has(LogLevel::Error, "parse error"));
    EXPECT_TRUE(after.response.ok());
    EXPECT_EQ(client.pendingCount(), 0u);
}

// ---- shutdown, cancel, owners ----

TEST_F(HttpClientTest, ShutdownCancelsQueuedAndHeldRequestsAndRunsTheirCallbacks) {
    Seen a, b, refused;
    client.Get(server.Url("/hold"), a.Record());
    client.Get(server.Url("/hold"), b.Record());
    client.Get("http://example.com/", refused.Record());
    // Both requests have reached the server, so the shutdown has to break off live transfers.
    ASSERT_TRUE(server.WaitHeld(2));
    // Runs the outstanding callbacks on the calling thread before it returns, as no tick follows
    // before the checks.
    client.Shutdown();
    for (Seen* s : {&a, &b}) {
        EXPECT_EQ(s->calls, 1);
        EXPECT_EQ(s->response.error, HttpError::Cancelled);
        EXPECT_EQ(s->response.errorText, "cancelled");
        EXPECT_EQ(s->response.status, 0);
        EXPECT_EQ(s->thread, mainThread);
    }
    EXPECT_EQ(refused.calls, 1);
    // The refused request also still waited for a frame. Shutdown delivers it with its own error
    // and does not turn it into Cancelled.
    EXPECT_EQ(refused.response.error, HttpError::Invalid);
    EXPECT_EQ(client.pendingCount(), 0u);

    // The client is usable again: a new request starts a new network thread.
    Seen later;
    client.Get(server.Url("/echo"), later.Record());
    ASSERT_TRUE(PumpUntil([&] { return later.calls > 0; }));
    EXPECT_TRUE(later.response.ok());
}

TEST_F(HttpClientTest, ACancelledRequestNeverCallsBack) {
    Seen held, refused, after;
    const uint64_t heldId = client.Get(server.Url("/hold"), held.Record());
    // Refused without a connection, but its answer waits for a frame like the others, so it can
    // still be cancelled.
    const uint64_t refusedId = client.Get("ftp://127.0.0.1/", refused.Record());
    ASSERT_TRUE(server.WaitHeld(1));
    EXPECT_TRUE(client.Cancel(heldId));
    EXPECT_TRUE(client.Cancel(refusedId));
    // The id is used up by the first cancel.
    EXPECT_FALSE(client.Cancel(heldId));
    EXPECT_EQ(client.pendingCount(), 0u);
    server.Release();
    // The release could let a late answer through, and this extra request supplies the frames in
    // which a stray callback would show itself.
    client.Get(server.Url("/echo"), after.Record());
    ASSERT_TRUE(PumpUntil([&] { return after.calls > 0; }));
    EXPECT_EQ(held.calls, 0);
    EXPECT_EQ(refused.calls, 0);
}

TEST_F(HttpClientTest, AnswersForDestroyedOwnersAreDroppedAndTheHookSurvivesReset) {
    GameObject* alive = GameObject::Create("Alive");
    GameObject* doomed = GameObject::Create("Doomed");
    GameObject* resetAway = GameObject::Create("ResetAway");
    Seen toAlive, toDoomed, toResetAway, toNobody;
    client.Get(server.Url("/echo"), toAlive.Record(), alive);
    client.Get(server.Url("/echo"), toDoomed.Record(), doomed);
    Destroy(doomed);
    client.Get(server.Url("/echo"), toResetAway.Record(), resetAway);
    // All three answers are finished but not delivered, since no frame has run. Owners are
    // therefore checked at delivery, after the destroy and the reset.
    ASSERT_TRUE(WaitFinished(3));
    World::Get().Reset();
    // A request without an owner is delivered regardless, which shows that the client still gets
    // its frames after the reset.
    client.Get(server.Url("/echo"), toNobody.Record());
    ASSERT_TRUE(PumpUntil([&] { return toNobody.calls > 0; }));
    EXPECT_EQ(toAlive.calls, 0) << "its owner went with the reset";
    EXPECT_EQ(toDoomed.calls, 0);
    EXPECT_EQ(toResetAway.calls, 0);
    EXPECT_EQ(client.pendingCount(), 0u);

    // Weak handles work as owners too, also when they already point at nothing.
    GameObject* gone = GameObject::Create("Gone");
    const Ref<GameObject> goneRef(gone);
    Destroy(gone);
    Seen toGoneRef;
    HttpRequest rq;
    rq.url = server.Url("/echo");
    // A handle to a destroyed object is not the same as no owner: the answer is dropped instead of
    // delivered.
    client.Send(rq, toGoneRef.Record(), goneRef);

    GameObject* owner = GameObject::Create("Owner");
    client.Get(server.Url("/echo"), toAlive.Record(), owner);
    client.Send(rq, toAlive.Record(), Ref<GameObject>(owner));
    // Waiting for pendingCount as well makes sure the ownerless handle's answer has been dealt
    // with before its zero calls are checked.
    ASSERT_TRUE(PumpUntil([&] { return toAlive.calls == 2 && client.pendingCount() == 0; }));
    EXPECT_TRUE(toAlive.response.ok());
    EXPECT_EQ(toGoneRef.calls, 0);
}

// ---- the header table ----

TEST(HttpHeadersTest, NamesCompareWithoutCaseAndKeepTheirPlace) {
    HttpHeaders h;
    h.Set("Content-Type", "text/plain");
    h.Set("X-One", "1");
    // Set replaces both spelling and value but keeps the position, so the field stays at index 0.
    h.Set("content-type", "application/json");
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h.entries()[0], HttpHeaders::Entry("content-type", "application/json"));
    EXPECT_EQ(h.Get("CONTENT-TYPE"), "application/json");
    EXPECT_EQ(h.Get("missing"), "");

    // Add appends even when the name exists, so the size goes from 2 to 4.
    h.Add("Set-Cookie", "a");
    h.Add("set-cookie", "b");
    EXPECT_EQ(h.size(), 4u);
    HttpHeaders over;
    over.Set("X-ONE", "one");
    over.Set("X-Two", "2");
    // X-ONE replaces the existing field and X-Two is appended: 4 becomes 5.
    h.Override(over);
    EXPECT_EQ(h.Get("x-one"), "one");
    EXPECT_EQ(h.Get("x-two"), "2");
    EXPECT_EQ(h.size(), 5u);
    // Removes every field of that name, both cookies here, so 5 becomes 3.
    EXPECT_TRUE(h.Remove("SET-COOKIE"));
    EXPECT_FALSE(h.Has("set-cookie"));
    EXPECT_EQ(h.size(), 3u);
}

TEST(HttpHeadersTest, RefusesFieldsThatWouldBreakTheHeaderBlock) {
    struct Row {
        std::string name, value;
    };
    // A name has to be non-empty and free of spaces, colons and line breaks. A line break in a
    // value would end the field and start another one, and the explicit length keeps the zero byte
    // in the last row.
    for (const Row& r : std::vector<Row>{{"", "v"},
                                         {"Two Words", "v"},
                                         {"Colon:", "v"},
                                         {"Line\nBreak", "v"},
                                         {"X-Inject", "v\r\nEvil: 1"},
                                         {"X-Nul", std::string("a\0b", 3)}}) {
        HttpHeaders h;
        EXPECT_THROW(h.Set(r.name, r.value), std::invalid_argument) << r.name;
        // A refused field leaves the table as it was.
        EXPECT_TRUE(h.empty());
    }
    HttpClient c;
    // The client checks a default when it is set, so the exception reaches the caller and not a
    // later request.
    EXPECT_THROW(c.SetDefaultHeader("Bad Name", "x"), std::invalid_argument);
}

}  // namespace
}  // namespace quill::test
