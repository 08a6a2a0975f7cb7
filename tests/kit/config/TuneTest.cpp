// The tune service: questions out, answers in, checked against the alternatives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../../apps/ServerProcess.h"
#include "ConfigTest.h"
#include "kit/analytics/Answer.h"
#include "kit/analytics/Question.h"
#include "kit/analytics/QuestionHelpers.h"

namespace quill::test {
namespace {

using Json = nlohmann::ordered_json;

// The name is fixed, so an element must say "speed" to count as this question's answer. There is
// no callback because the tests build the Answer themselves.
Question ListQuestion(std::vector<Json> alternatives, Json def) {
    return Question("speed", std::move(alternatives), std::move(def), nullptr);
}
// A range is a start and a length, not two ends: start 2 with length 3 allows 2, 3 and 4, and 5 is
// the first value outside.
Question RangeQuestion(int start, int length, Json def) {
    return Question("lives", Question::Range{start, length}, std::move(def), nullptr);
}

// One question, the text of one answer element, and what the Answer built from the two must hold
// and report.
struct AnswerCase {
    const char* what;
    Question question;
    std::string element;
    Json value;         // null: the answer has no value
    std::string event;  // the "VornixTune" design value, "" = none sent
};

class TuneAnswers : public ConfigTest {};

// Building the Answer does all the work: it reads the element, checks the value, logs and sends
// the event. With 2 to 4 allowed and 3 as default, 5 becomes 3 and the event says lives:3, the
// value used and not the one received. A fraction such as 2.5 passes, while the text "4" is not
// converted and gives the default.
TEST_F(TuneAnswers, AValueIsKeptInsideTheAlternativesAndReplacedByTheDefaultOutside) {
    const AnswerCase rows[] = {
        {"range start is in", RangeQuestion(2, 3, 3), R"({"name":"lives","value":2})", 2.0,
         "lives:2"},
        {"range last is in", RangeQuestion(2, 3, 3), R"({"name":"lives","value":4})", 4.0,
         "lives:4"},
        {"range end is out", RangeQuestion(2, 3, 3), R"({"name":"lives","value":5})", 3.0,
         "lives:3"},
        {"below the range", RangeQuestion(2, 3, 3), R"({"name":"lives","value":1})", 3.0,
         "lives:3"},
        {"fraction inside", RangeQuestion(2, 3, 3), R"({"name":"lives","value":2.5})", 2.5,
         "lives:2.5"},
        {"text for a range", RangeQuestion(2, 3, 3), R"({"name":"lives","value":"4"})", 3.0,
         "lives:3"},
        {"in the list", ListQuestion({"slow", "fast"}, "slow"),
         R"({"name":"speed","value":"fast"})", "fast", "speed:fast"},
        {"not in the list", ListQuestion({"slow", "fast"}, "slow"),
         R"({"name":"speed","value":"warp"})", "slow", "speed:slow"},
        {"number in the list", ListQuestion({1, 2}, 1), R"({"name":"speed","value":2})", 2.0,
         "speed:2"},
        {"no value", ListQuestion({1, 2}, 1), R"({"name":"speed"})", 1.0, "speed:1"},
        {"another question's answer", ListQuestion({1, 2}, 1), R"({"name":"other","value":2})",
         nullptr, ""},
    };
    for (const AnswerCase& row : rows) {
        SCOPED_TRACE(row.what);
        // Both logs are emptied for each row, since the checks below count exactly one line and at
        // most one event.
        ga_->log.Clear();
        lines_.clear();
        const Answer answer(row.element, row.question);
        EXPECT_EQ(answer.Value, row.value);
        EXPECT_EQ(Logged("Answer : " + row.element), 1u);
        const auto events = ga_->log.Of("design");
        // An answer to another question is still logged and keeps its own name, but it has no
        // value and sends no event.
        if (row.event.empty()) {
            EXPECT_TRUE(events.empty());
            EXPECT_EQ(answer.Name, "other");
        } else {
            // Fatal, because the next line reads the first event.
            ASSERT_EQ(events.size(), 1u);
            EXPECT_EQ(events[0].value("eventId", ""), "VornixTune:" + row.event)
                << "a text value reaches GameAnalytics after the id";
        }
    }
}

// The text is compared whole, so the order of the members counts too. The range is sent with its
// end excluded: start 2 and length 3 give [2,5]. The default goes out as current_value.
TEST_F(TuneAnswers, QuestionsAsTheyAreSent) {
    EXPECT_EQ(RangeQuestion(2, 3, 3).ToJson().dump(),
              R"({"name":"lives","type":"range","answers":{"range":[2,5]},"current_value":3})");
    EXPECT_EQ(ListQuestion({"slow", "fast"}, "slow").ToJson().dump(),
              R"({"name":"speed","type":"list","answers":["slow","fast"],"current_value":"slow"})");
    lines_.clear();
    // A bad question is still built, without throwing, and only valid() tells. The empty name
    // accounts for the first message, the empty list and the zero length for the two of the
    // second.
    EXPECT_FALSE(Question("", std::vector<Json>{1}, 1, nullptr).valid());
    EXPECT_FALSE(Question("x", std::vector<Json>{}, 1, nullptr).valid());
    EXPECT_FALSE(Question("x", Question::Range{0, 0}, 1, nullptr).valid());
    EXPECT_EQ(Logged("VornixTune : Cannot create Question with null name"), 1u);
    EXPECT_EQ(Logged("VornixTune : Cannot create Question with null alternatives"), 2u);
}

// The real dev server, answering from its tune table.
class TuneOverTheDevServer : public ConfigTest {
protected:
    // Returns void because ASSERT_GT leaves the function with a plain return.
    void StartServer() {
        const auto dir = content_->base();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the server starts.
        std::ofstream(dir / "secret.txt") << kSecret << "\n";
        // This replaces the whole mode, which leaves group and others without access.
        std::filesystem::permissions(dir / "secret.txt", std::filesystem::perms::owner_read |
                                                             std::filesystem::perms::owner_write);
        // 7 lies outside the range asked for lives, while "fast" and 5 are among their
        // alternatives, so one run covers both outcomes.
        std::ofstream(dir / "tune.json") << R"({"lives": 7, "speed": "fast", "gears": 5})";
        dev_ = std::make_unique<ServerProcess>(
            std::vector<std::string>{"--port", "0", "--data-dir", (dir / "server").string(),
                                     "--secret-file", (dir / "secret.txt").string(), "--tune",
                                     (dir / "tune.json").string()},
            dir / "server.log");
        ASSERT_GT(dev_->port(), 0) << dev_->firstLine();
        // With port 0 the real port is known only once the server runs, so the setting has to come
        // after the start.
        RunSettings::Set("publisherApiPort", dev_->port());
        VornixSettings::Unload();
    }
    // The callback holds `this` and adds to `answers_` in the order of the calls, so the tests can
    // check the order by index.
    std::vector<Question> Questions() {
        auto keep = [this](const Answer& a) { answers_.push_back(a); };
        return {Question("lives", Question::Range{1, 5}, 3, keep),
                Question("speed", std::vector<Json>{"slow", "fast"}, "slow", keep),
                Question("gears", std::vector<Json>{4, 5, 6}, 4, keep)};
    }
    std::unique_ptr<ServerProcess> dev_;
    std::vector<Answer> answers_;
};

TEST_F(TuneOverTheDevServer, AnswersComeBackInQuestionOrderCheckedAgainstTheAlternatives) {
    StartServer();
    QuestionHelpers::SendQuestions(Questions());
    // The answers arrive while the test ticks. The check is fatal because the lines below index
    // all three.
    ASSERT_TRUE(TickUntil([&] { return answers_.size() == 3; })) << AllLogs();
    EXPECT_EQ(answers_[0].Name, "lives");
    EXPECT_EQ(answers_[0].Value, Json(3.0)) << "7 is outside 1..5: the default";
    EXPECT_EQ(answers_[1].Value, Json("fast"));
    EXPECT_EQ(answers_[2].Value, Json(5.0));
    EXPECT_EQ(QuestionHelpers::url(), "http://127.0.0.1:" + std::to_string(dev_->port()) +
                                          "/v1/game_tune/ask/com.quill.truckgame");
}

// No server is started here and the port is a closed one, so the values can come only from the
// questions themselves: 3, "slow" and 4.
TEST_F(TuneOverTheDevServer, WithTheServerDownEveryQuestionGetsItsDefault) {
    RunSettings::Set("publisherApiPort", ConfigServer::ClosedPort());
    VornixSettings::Unload();
    QuestionHelpers::SendQuestions(Questions());
    ASSERT_TRUE(TickUntil([&] { return answers_.size() == 3; })) << AllLogs();
    EXPECT_EQ(answers_[0].Value, Json(3));
    EXPECT_EQ(answers_[1].Value, Json("slow"));
    EXPECT_EQ(answers_[2].Value, Json(4));
    EXPECT_GE(Logged("VornixTune : "), 1u);
}

}  // namespace
}  // namespace quill::test
