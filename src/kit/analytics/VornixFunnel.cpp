/*
 * Keeps a list of name/value pairs in memory and mirrors it to a JSON file. An answer is split,
 * checked for an exact duplicate, appended, trimmed to the bound and saved; loading runs the other
 * way and trims too. Alongside the list goes a count of pairs per name, and both must change
 * together, because trimming trusts the counts to find a hidden pair.
 */
#include "kit/analytics/VornixFunnel.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/FrameTally.h"
#include "kit/analytics/AtomicFile.h"

namespace quill {

namespace {

using Json = nlohmann::ordered_json;

// A missing or null member reads as empty, while any other non-text throws. The prefix makes the
// message exact: "funnelVars[2]." with key "ts" gives "funnelVars[2].ts".
std::string Text(const Json& obj, const char* key, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return "";
    if (!it->is_string()) throw std::invalid_argument("field '" + where + key + "' is not a text");
    return it->get<std::string>();
}

}  // namespace

std::filesystem::path VornixFunnel::FilePath() {
    return Application::persistentDataPath() / "Funnel.json";
}

void VornixFunnel::Initialize() {
    LoadFunnel();
}

void VornixFunnel::ParseFunnel(const std::string& response) {
    const size_t colon = response.find(':');
    if (colon == std::string::npos)
        throw std::invalid_argument("funnel answer has no name:value pair: \"" +
                                    response.substr(0, 80) + "\"");
    const size_t end = response.find(':', colon + 1);
    FunnelVar pair;
    pair.varName = response.substr(0, colon);
    // For "a:b:c" the colons are at 1 and 3, so the length is 3 - 1 - 1 = 1 and the value is "b".
    // Without a second colon npos is the length, which takes the rest; "a:" stores an empty value.
    pair.varValue = response.substr(colon + 1, end == std::string::npos ? end : end - colon - 1);
    // A name never stored cannot make a duplicate; most new pairs have a new name.
    if (_nameCounts.contains(pair.varName))
        for (const FunnelVar& v : _FunnelData.funnelVars)
            if (v.varName == pair.varName && v.varValue == pair.varValue) return;
    // Counted before the move below, after which pair.varName can no longer be relied on.
    ++_nameCounts[pair.varName];
    _FunnelData.funnelVars.push_back(std::move(pair));
    DropOverBound();
    SaveFunnel();
}

// Has to run after the list is replaced and before DropOverBound, whose at() throws for a name
// that was not counted.
void VornixFunnel::CountNames() {
    _nameCounts.clear();
    for (const FunnelVar& v : _FunnelData.funnelVars) ++_nameCounts[v.varName];
}

void VornixFunnel::DropOverBound() {
    std::vector<FunnelVar>& vars = _FunnelData.funnelVars;
    while (vars.size() > kMaxPairs) {
        // The first pair whose name is stored more than once has a later pair of that name
        // hiding it; when every name is stored once, nothing is hidden.
        auto drop = vars.begin();
        // Fewer names than pairs means some name repeats, so the search always finds one. With
        // names a, b, a there are 2 names for 3 pairs, and the first a goes.
        if (_nameCounts.size() < vars.size())
            drop = std::find_if(vars.begin(), vars.end(),
                                [](const FunnelVar& v) { return _nameCounts.at(v.varName) > 1; });
        // The count is lowered while the pair still exists to give its name. Entries at zero are
        // removed so that the map's size stays the number of distinct names.
        auto count = _nameCounts.find(drop->varName);
        if (--count->second == 0) _nameCounts.erase(count);
        vars.erase(drop);
    }
}

std::string VornixFunnel::GetValue(const std::string& varName) {
    std::string found = "null";
    // No early exit: a later pair overwrites an earlier match, so "a:1" followed by "a:2" gives
    // "2".
    for (const FunnelVar& v : _FunnelData.funnelVars)
        if (v.varName == varName) found = v.varValue;
    return found;
}

std::string VornixFunnel::ToJson(const Funnel& funnel) {
    Json list = Json::array();
    for (const FunnelVar& v : funnel.funnelVars) {
        Json e;
        e["varName"] = v.varName;
        e["varValue"] = v.varValue;
        e["ts"] = v.ts;
        list.push_back(std::move(e));
    }
    Json j;
    j["funnelVars"] = std::move(list);
    j["ts"] = funnel.ts;
    // The replace handler swaps invalid UTF-8 from a server answer for the replacement character,
    // where the default handler would throw.
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Funnel VornixFunnel::FromJson(const std::string& text) {
    FrameTally::Count(FrameTally::JsonTexts);
    const Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) throw std::invalid_argument("not JSON");
    if (!j.is_object()) throw std::invalid_argument("not a JSON object");
    Funnel f;
    f.ts = Text(j, "ts", "");
    auto list = j.find("funnelVars");
    if (list != j.end() && !list->is_null()) {
        if (!list->is_array()) throw std::invalid_argument("field 'funnelVars' is not a list");
        for (size_t i = 0; i < list->size(); ++i) {
            const Json& e = (*list)[i];
            const std::string where = "funnelVars[" + std::to_string(i) + "].";
            if (!e.is_object())
                throw std::invalid_argument("field 'funnelVars[" + std::to_string(i) +
                                            "]' is not an object");
            f.funnelVars.push_back(
                {Text(e, "varName", where), Text(e, "varValue", where), Text(e, "ts", where)});
        }
    }
    return f;
}

void VornixFunnel::SaveFunnel() {
    // The writer's lambda owns this copy and never reads _FunnelData, which the main thread may
    // change meanwhile.
    auto pairs = std::make_shared<const Funnel>(_FunnelData);
    AtomicFile::Replace(FilePath(), [pairs] { return ToJson(*pairs); });
}

void VornixFunnel::LoadFunnel() {
    // Emptied first, so every early return below leaves an empty list with matching counts.
    _FunnelData = Funnel{};
    _nameCounts.clear();
    const std::filesystem::path file = FilePath();
    std::optional<std::string> text;
    try {
        text = AtomicFile::Read(file);
    } catch (const std::exception&) {
        Debug::LogError(file.string() + ": cannot be read; the funnel store starts empty");
        return;
    }
    if (!text) return;
    try {
        // If FromJson throws, the assignment never happens and the store stays empty. Pairs
        // trimmed here remain in the file until the next save.
        _FunnelData = FromJson(*text);
        CountNames();
        DropOverBound();
    } catch (const std::exception& e) {
        Debug::LogError(file.string() + ": " + e.what() + "; the funnel store starts empty");
    }
}

}  // namespace quill
