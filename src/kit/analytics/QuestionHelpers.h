#pragma once
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "kit/analytics/Question.h"

namespace quill {

class HttpClient;

// The tune service's client: questions posted as {"questions": [...]} to
// "<publisher API>/v1/game_tune/ask/<package>", signed over the body. The service answers
// {"answers": [...]} in question order. Static state, main thread only; never blocks a frame.
class QuestionHelpers {
public:
    // Once per run: the address from the settings and the package identifier, and the
    // advertising id asked for (kept in `_idfa`; no request sends it).
    static void Initialize();

    // Sends the valid questions in one request. On an answer, the i-th element of "answers"
    // goes to the i-th question sent, as an Answer, to its callback; questions past the end of
    // the list get nothing. On failure (no answer, non-2xx, not the answer's form) the error
    // is logged and every question's callback gets its name and default.
    static void SendQuestions(const Question& question);
    static void SendQuestions(const std::vector<Question>& questions);

    static const std::string& url() { return _url; }
    static inline std::string _idfa;

    static inline HttpClient* client = nullptr;
    static inline std::chrono::milliseconds connectTimeout{10'000};
    static inline std::chrono::milliseconds timeout{30'000};

    static void Reset();

private:
    static HttpClient& Client();
    static inline std::string _url;
    static inline bool isInit_ = false;
};

}  // namespace quill
