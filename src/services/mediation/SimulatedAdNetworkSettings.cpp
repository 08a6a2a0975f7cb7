/*
 * Turns JSON into checked settings for the simulated ad network. Load reads the asset and picks
 * the block to use, and FromJson applies it to a default object field by field. One table pairs
 * each field name with a reader that checks the value and stores it, and the same readers serve
 * both the block and the single-value overrides that follow it. Problems are gathered along the
 * way and thrown together, so a caller gets either complete settings or one ContentError.
 */
#include "services/mediation/SimulatedAdNetworkSettings.h"

#include <functional>
#include <vector>

#include "engine/core/JsonError.h"
#include "engine/runner/RunSettings.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Resources.h"

namespace quill {

namespace {

using json = nlohmann::json;
using S = SimulatedAdNetworkSettings;

// Reads one value into the settings, or returns why it cannot.
using Reader = std::function<std::string(S&, const json&)>;

// Builds a reader for the double field that `member` points to, so several durations share one
// check. Zero passes, -0.5 is refused, and a refused value leaves the field as it was.
Reader Seconds(double S::*member) {
    return [member](S& s, const json& v) -> std::string {
        if (!v.is_number() || v.get<double>() < 0) return "expected seconds (0 or more)";
        s.*member = v.get<double>();
        return "";
    };
}

// Built on first use and kept for the whole run, which lets Find hand out pointers into it. A
// setting missing from this table is reported as unknown when it appears in a block.
const std::vector<std::pair<const char*, Reader>>& Readers() {
    static const std::vector<std::pair<const char*, Reader>> readers = {
        {"fillRate",
         [](S& s, const json& v) -> std::string {
             if (!v.is_number() || v.get<double>() < 0 || v.get<double>() > 1)
                 return "expected a number from 0 to 1";
             s.fillRate = v.get<double>();
             return "";
         }},
        {"latency", Seconds(&S::latency)},
        {"reward",
         [](S& s, const json& v) -> std::string {
             if (!v.is_boolean()) return "expected true or false";
             s.reward = v.get<bool>();
             return "";
         }},
        {"playTime", Seconds(&S::playTime)},
        {"initLatency", Seconds(&S::initLatency)},
        {"revenue",
         [](S& s, const json& v) -> std::string {
             if (!v.is_number() || v.get<double>() < 0) return "expected US dollars (0 or more)";
             s.revenue = v.get<double>();
             return "";
         }},
        {"bannerRetry",
         [](S& s, const json& v) -> std::string {
             // Zero is refused here, unlike in Seconds.
             if (!v.is_number() || v.get<double>() <= 0) return "expected seconds (more than 0)";
             s.bannerRetry = v.get<double>();
             return "";
         }},
        {"consentDialogState",
         [](S& s, const json& v) -> std::string {
             std::optional<ConsentDialogState> st;
             if (v.is_string()) st = ConsentDialogStateFromName(v.get<std::string>());
             // An integer goes through the same lookup as its decimal text, so 1 is looked up as
             // "1". A value such as 1.0 is not an integer to the parser and leaves `st` empty.
             if (v.is_number_integer())
                 st = ConsentDialogStateFromName(std::to_string(v.get<int>()));
             if (!st) return "expected \"Unknown\", \"Applies\" or \"DoesNotApply\" (or 0, 1, 2)";
             s.consentDialogState = *st;
             return "";
         }},
        {"seed",
         [](S& s, const json& v) -> std::string {
             // The parser stores 5 as unsigned, but a value built in code from an int is signed,
             // so both forms are accepted. -1 and 2.0 fail both tests.
             if (!v.is_number_unsigned() && !(v.is_number_integer() && v.get<int64_t>() >= 0))
                 return "expected a whole number, 0 or more";
             s.seed = v.get<uint64_t>();
             return "";
         }},
        {"networkName",
         [](S& s, const json& v) -> std::string {
             if (!v.is_string() || v.get<std::string>().empty()) return "expected a name";
             s.networkName = v.get<std::string>();
             return "";
         }},
    };
    return readers;
}

const Reader* Find(const std::string& name) {
    for (const auto& [n, r] : Readers())
        if (name == n) return &r;
    return nullptr;
}

// Keeps messages short: up to 40 bytes are quoted whole, and 41 or more become the first 37 plus
// three dots, 40 again.
std::string Got(const json& v) {
    std::string text = v.dump();
    return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

}  // namespace

S S::FromJson(const json& block, const std::string& source, bool withOverrides) {
    S s;
    std::vector<std::string> errors;
    const std::string prefix = std::string(kBlock) + ".";
    // Null stands for a missing block: it is no error, the defaults stay, and the overrides below
    // still apply.
    if (!block.is_null() && !block.is_object()) {
        errors.push_back("field \"" + std::string(kBlock) + "\": expected an object");
    } else if (block.is_object()) {
        for (const auto& [name, value] : block.items()) {
            const Reader* r = Find(name);
            if (!r) {
                errors.push_back("unknown field \"" + prefix + name + "\"");
                continue;
            }
            std::string why = (*r)(s, value);
            if (!why.empty())
                errors.push_back("field \"" + prefix + name + "\": " + why + ", got " + Got(value));
        }
    }
    // Runs after the block so that the override wins: 0.2 in the block and 0.5 here end as 0.5.
    if (withOverrides) {
        for (const auto& [name, r] : Readers()) {
            const json* v = RunSettings::Find(prefix + name);
            if (!v) continue;
            std::string why = r(s, *v);
            if (!why.empty())
                errors.push_back("field \"" + prefix + name + "\" (scenario setting): " + why +
                                 ", got " + Got(*v));
        }
    }
    // A bad value in the block still fails the load when an override has since set that field
    // correctly.
    if (!errors.empty()) {
        std::string msg;
        for (const auto& e : errors) msg += (msg.empty() ? "" : "\n") + source + ": " + e;
        throw ContentError(msg);
    }
    return s;
}

S S::Load() {
    const std::string source = std::string("content/resources/") + kAssetName + ".json";
    auto text = Resources::LoadText(kAssetName);
    if (!text) throw ContentError(source + ": missing; the simulated ad network has no settings");
    // With exceptions switched off, bad syntax comes back as a discarded value, which the next
    // check turns into a ContentError naming the file.
    json doc = json::parse(*text, nullptr, false);
    if (doc.is_discarded())
        throw ContentError(source + ": not valid JSON: " + JsonError::Why(*text));
    if (!doc.is_object()) throw ContentError(source + ": not a JSON object of fields");
    // A scenario may replace the whole block, then single values on top of it.
    if (const json* whole = RunSettings::Find(kBlock)) return FromJson(*whole, source);
    return FromJson(doc.contains(kBlock) ? doc[kBlock] : json(), source);
}

}  // namespace quill
