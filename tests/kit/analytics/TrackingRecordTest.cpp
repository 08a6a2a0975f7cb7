/*
 * Compares the JSON text of a tracking record with strings written out by hand, so that member
 * order, escaping and the lack of whitespace are fixed exactly. Each case is then parsed again to
 * show that the text is still valid JSON with the same content. A separate test covers text that
 * is not valid UTF-8.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "kit/analytics/VornixTracking.h"

namespace quill::test {
namespace {

struct RecordCase {
    const char* name;
    VornixTracking record;
    std::string json;  // written by hand from the wire form: ordered members, no whitespace
};
// Failure output shows the case's name through this instead of a dump of the struct.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class TrackingRecordJson : public ::testing::TestWithParam<RecordCase> {};

TEST_P(TrackingRecordJson, IsCompactAndOrdered) {
    const std::string body = GetParam().record.ToJson();
    EXPECT_EQ(body, GetParam().json);
    // Whatever is inside the texts, the body stays one JSON object that reads back the same.
    const auto back = nlohmann::ordered_json::parse(body);
    EXPECT_EQ(back["metrics"].size(), GetParam().record.metrics.size());
    // An empty record has no first metric to read, so the value is compared only when there is
    // one.
    if (!GetParam().record.metrics.empty()) {
        EXPECT_EQ(back["metrics"][0]["value"], GetParam().record.metrics[0].value);
    }
}

// Fixes all but three texts, so a case differs only in what it is about. The session id is 2^53 +
// 1, which a double cannot hold; as a string it keeps every digit.
VornixTracking Record(std::string idfa, std::string evt, std::string value) {
    return {std::move(idfa),
            "com.quill.truckgame",
            "9007199254740993",
            "Linux 6.1.0 x86_64",
            "1.0.0",
            {{std::move(evt), std::move(value), "1766400000"}}};
}

INSTANTIATE_TEST_SUITE_P(
    Records, TrackingRecordJson,
    ::testing::Values(
        RecordCase{
            "progression", Record("", "ga_progression", "Start;3;"),
            R"({"idfa":"","bundle_id":"com.quill.truckgame","session_id":"9007199254740993",)"
            R"("os":"Linux 6.1.0 x86_64","build":"1.0.0","metrics":[{"evt":)"
            R"("ga_progression","value":"Start;3;","ts":"1766400000"}]})"},
        RecordCase{"with advertising id",
                   Record("38400000-8cf0-11bd-b23e-10b96e40000d", "ga_design", "Interstitial;Show"),
                   R"({"idfa":"38400000-8cf0-11bd-b23e-10b96e40000d","bundle_id":)"
                   R"("com.quill.truckgame","session_id":"9007199254740993","os":)"
                   R"("Linux 6.1.0 x86_64","build":"1.0.0","metrics":[{"evt":"ga_design",)"
                   R"("value":"Interstitial;Show","ts":"1766400000"}]})"},
        RecordCase{
            "quotes, backslash and a line break are escaped",
            Record("", "ga_design", "say \"hi\"\\\n"),
            R"({"idfa":"","bundle_id":"com.quill.truckgame","session_id":"9007199254740993",)"
            R"("os":"Linux 6.1.0 x86_64","build":"1.0.0","metrics":[{"evt":"ga_design",)"
            R"("value":"say \"hi\"\\\n","ts":"1766400000"}]})"},
        RecordCase{"non-ASCII text stays UTF-8", Record("", "ga_design", "Caf\xC3\xA9;1"),
                   "{\"idfa\":\"\",\"bundle_id\":\"com.quill.truckgame\",\"session_id\":"
                   "\"9007199254740993\",\"os\":\"Linux 6.1.0 x86_64\",\"build\":\"1.0.0\","
                   "\"metrics\":[{\"evt\":\"ga_design\",\"value\":\"Caf\xC3\xA9;1\",\"ts\":"
                   "\"1766400000\"}]}"},
        RecordCase{
            "empty record: every text empty, an empty list", VornixTracking{},
            R"({"idfa":"","bundle_id":"","session_id":"","os":"","build":"","metrics":[]})"}));

// A plain TEST, listed apart from the parameterised cases, which carry the "Records/" prefix.
TEST(TrackingRecordJson, InvalidUtf8BecomesReplacementCharacterInsteadOfThrowing) {
    const std::string body = Record("", "ga_design", "bad\xFF").ToJson();
    // The byte FF can never occur in UTF-8. It must come out as EF BF BD, the encoding of U+FFFD;
    // the library's default when writing JSON is to throw on such input.
    EXPECT_NE(body.find("\"value\":\"bad\xEF\xBF\xBD\""), std::string::npos) << body;
}

}  // namespace
}  // namespace quill::test
