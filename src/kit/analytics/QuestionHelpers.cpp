/*
 * Posts tune questions as one signed JSON request and routes the reply back to their callbacks by
 * position. SendQuestions keeps copies of the valid questions in a shared list that lives until
 * the reply has been handled, and the body lists them in the same order. Settings errors, a failed
 * request and a malformed reply end in `fail`, which delivers the defaults; an offline run
 * delivers them without an error log.
 */
#include "kit/analytics/QuestionHelpers.h"

#include <exception>
#include <memory>
#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/World.h"
#include "kit/analytics/Answer.h"
#include "kit/analytics/TrackingDeviceInfo.h"
#include "kit/analytics/VornixApiHelpers.h"
#include "kit/settings/VornixSettings.h"

namespace quill {

namespace {

using Json = Question::Json;

// The question's name goes in the label so that a logged callback error can be traced to it.
void Deliver(const Question& q, const Answer& a) {
    if (!q.Callback) return;
    World::Guarded([&] { q.Callback(a); }, [&] { return "VornixTune callback (" + q.Name + ")"; });
}

}  // namespace

void QuestionHelpers::Reset() {
    _url.clear();
    _idfa.clear();
    isInit_ = false;
    client = nullptr;
}

HttpClient& QuestionHelpers::Client() {
    return client ? *client : HttpClient::Main();
}

void QuestionHelpers::Initialize() {
    if (isInit_) return;
    // Trailing slashes are cut, so a base ending in "api//" gives "api/v1/..." rather than
    // "api///v1/...".
    std::string base = VornixSettings::Load().PublisherApiBase();
    while (!base.empty() && base.back() == '/') base.pop_back();
    _url = base + "/v1/game_tune/ask/" + Application::identifier;
    TrackingDeviceInfo::RequestAdvertisingIdentifier([](const std::string& id) { _idfa = id; });
    // Set last: if loading the settings throws, the next SendQuestions tries again.
    isInit_ = true;
}

void QuestionHelpers::SendQuestions(const Question& question) {
    SendQuestions(std::vector<Question>{question});
}

void QuestionHelpers::SendQuestions(const std::vector<Question>& questions) {
    auto sent = std::make_shared<std::vector<Question>>();
    Json list = Json::array();
    for (const Question& q : questions) {
        if (!q.valid()) continue;  // logged when it was made
        // Pushed in step with `list`: index i must mean the same question in both.
        sent->push_back(q);
        list.push_back(q.ToJson());
    }
    if (sent->empty()) return;
    Json bodyJson = Json::object();
    bodyJson["questions"] = std::move(list);

    auto fail = [sent](const std::string& why) {
        Debug::LogError("VornixTune : " + why);
        for (const Question& q : *sent) Deliver(q, Answer(q.Name, q.DefaultValue));
    };
    try {
        Initialize();
        if (VornixSettings::Load().PublisherApiOffline()) {
            // Nothing to ask in a run without the publisher API: the defaults, as on a failure.
            for (const Question& q : *sent) Deliver(q, Answer(q.Name, q.DefaultValue));
            return;
        }
        // The token is computed from this exact text, so the same string must be sent; it is moved
        // into the request only after signing.
        std::string body = bodyJson.dump(-1, ' ', false, Json::error_handler_t::replace);
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = _url;
        request.headers.Set("Content-Type", "application/json");
        request.headers.Set("User-Agent", Application::deviceModel());
        request.headers.Set("Authorization", "HMAC " + VornixApiHelpers::GetBitString() + " " +
                                                 VornixApiHelpers::CreateToken(body));
        request.headers.Set("x-device-id", Application::deviceUniqueIdentifier());
        request.body = std::move(body);
        request.connectTimeout = connectTimeout;
        request.timeout = timeout;
        Client().Send(std::move(request), [sent, fail](const HttpResponse& r) {
            if (!r.ok()) {
                fail(r.url + ": " + r.Describe());
                return;
            }
            const Json root = Json::parse(r.body, nullptr, false);
            auto answers = root.is_object() ? root.find("answers") : root.end();
            // Text that is not JSON parses to a discarded value, which is not an object and so
            // lands here too.
            if (!root.is_object() || answers == root.end() || !answers->is_array()) {
                fail("the answer has no \"answers\" list: " + r.body.substr(0, 200));
                return;
            }
            // Stops at the shorter list: with three questions and two answers the third callback
            // is not run, and surplus answers are ignored.
            for (size_t i = 0; i < sent->size() && i < answers->size(); ++i) {
                const Question& q = (*sent)[i];
                Deliver(q, Answer((*answers)[i].dump(), q));
            }
        });
    } catch (const std::exception& e) {
        fail(std::string("questions not sent: ") + e.what());
    }
}

}  // namespace quill
