/*
 * Picks one notification per category from a CSV table and has it scheduled. Start sets the
 * default of a remote switch and fetches; CallBackRemote then goes on only if the switch reads
 * "1". It reports the notification that opened the app, parses the table into listNotif, cancels
 * the pending notifications and sends one random row per category. The helpers at the top use the
 * plugged-in remote functions, or a local map when these are not complete. A bad table throws
 * before the cancelling, so notifications scheduled earlier stay.
 */
#include "kit/analytics/VornixNotifsManager.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Ref.h"
#include "engine/script/TypeInfo.h"
#include "kit/analytics/VornixAnalytics.h"
#include "kit/analytics/VornixNotifs.h"
#include "services/core/ServiceQueue.h"

namespace quill {

namespace {

const char* const kFieldNames[VornixNotifsManager::kFieldCount] = {
    "id", "title", "body", "hours", "minutes", "seconds", "category"};

struct RemoteState {
    VornixNotifsManager::RemoteConfig plug;
    std::map<std::string, int> defaults;  // used while nothing is plugged in
    bool warned = false;
};

RemoteState& remote() {
    // Allocated once and not deleted, so the state stays valid for callbacks during shutdown. Its
    // address also serves as the owner passed to the queue in Fetch.
    static auto* s = new RemoteState;
    return *s;
}

// All three functions must be set. A partly filled plug counts as none, so that setting, fetching
// and reading use the same source.
bool Plugged() {
    const auto& p = remote().plug;
    return p.SetDefaultValue && p.FetchValues && p.GetValueText;
}

void SetDefault(const std::string& key, int value) {
    if (Plugged()) return remote().plug.SetDefaultValue(key, value);
    remote().defaults[key] = value;
}

void Fetch(std::function<void()> callback) {
    if (Plugged()) return remote().plug.FetchValues(std::move(callback));
    if (!remote().warned) {
        remote().warned = true;
        Debug::LogWarning(
            "VornixNotifsManager: no remote configuration is plugged in; the switches keep "
            "their defaults");
    }
    // The callback goes through the queue instead of being called here, so CallBackRemote is not
    // run directly from within Start.
    ServiceQueue::Post(&remote(), "VornixNotifsManager remote defaults", std::move(callback));
}

std::string ValueText(const std::string& key) {
    if (Plugged()) return remote().plug.GetValueText(key);
    auto it = remote().defaults.find(key);
    // An unknown key reads as empty, which CallBackRemote treats as off. A default of 1 becomes
    // "1", the text it compares with.
    return it == remote().defaults.end() ? "" : std::to_string(it->second);
}

// Keeps empty pieces: with a comma, "a,,b" gives three pieces and "a," gives two. Empty text gives
// one empty piece, so the result is never empty.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        // When no separator is left, npos - start is still at least the remaining length, so
        // substr takes the rest.
        out.push_back(text.substr(start, at - start));
        if (at == std::string::npos) return out;
        start = at + 1;
    }
}

std::string WithoutQuotes(std::string s) {
    std::erase(s, '"');
    return s;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// A decimal integer with optional surrounding blanks and sign; fails on anything else or on
// a value outside 32 bits.
bool ReadInt(const std::string& text, int32_t& out) {
    size_t b = 0, e = text.size();
    while (b < e && IsSpace(text[b])) ++b;
    while (e > b && IsSpace(text[e - 1])) --e;
    // from_chars accepts a minus but no plus, so the plus is skipped by hand. The check after it
    // refuses "+-5", which would otherwise read as -5.
    if (b < e && text[b] == '+') {
        ++b;
        if (b < e && text[b] == '-') return false;
    }
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    if (first == last) return false;
    auto [ptr, ec] = std::from_chars(first, last, out);
    // Comparing with `last` refuses trailing text such as "12x"; `ec` reports values that do not
    // fit, such as 3000000000.
    return ec == std::errc() && ptr == last;
}

std::string Quoted(const std::string& s) {
    // Text over 40 bytes is cut to 37 plus three dots, so at most 40 are shown.
    std::string shown = s.size() > 40 ? s.substr(0, 37) + "..." : s;
    return "\"" + shown + "\"";
}

}  // namespace

// Call this before Start. Each helper checks the plug anew, so a plug set later would be read
// without ever having received the default stored in the local map.
void VornixNotifsManager::SetRemoteConfig(RemoteConfig plug) {
    remote().plug = std::move(plug);
}

void VornixNotifsManager::SetCsvFile(const std::string& path) {
    notifsCsvFile = path;
    notifsCsvFileStatic = path;
    Debug::Log(
        "AfterDeserialize func call to set Notification Static file for checking in post "
        "process");
}

void VornixNotifsManager::Start() {
    isOnAGO = true;
    // A default of 1 means that notifications are scheduled even when no remote configuration is
    // plugged in.
    SetDefault(kSendNotification, 1);
    Fetch([self = Ref<VornixNotifsManager>(this)] {
        if (VornixNotifsManager* m = self.get()) m->CallBackRemote();
    });
}

void VornixNotifsManager::CallBackRemote() {
    // Compares text, so "1.0" or "true" counts as off.
    if (ValueText(kSendNotification) != "1") return;
    // Comes before parsing, so the opening notification is reported even when the table turns out
    // to be bad.
    GetNotification();
    try {
        ParseNotification();
    } catch (const ContentError& e) {
        Debug::LogError("VornixNotifsManager on '" + name() + "': " + e.what() +
                        "; no notification is scheduled in this run");
        return;
    }
    SendAbtestNotification();
}

void VornixNotifsManager::GetNotification() {
    auto opened = VornixNotifs::GetNotifUserOpenAppWith();
    if (!opened) return;
    const std::string id = std::to_string(opened->id);
    Debug::Log("Last Received Notification: " + id);
    Debug::Log(
        std::string("\n - Notification received: ") + "\n - .Channel ID: " + opened->channel +
        "\n - .Title: " + opened->notification.title + "\n - .Text: " + opened->notification.text);
    VornixAnalytics::NewDesignEvent("NotificationOpenAppWith", id);
}

void VornixNotifsManager::ParseNotification() {
    // ParseTable only appends, so without this reset a second run would hold each row twice.
    listNotif = Table();
    const std::string field = "field \"notifsCsvFile\"";
    if (notifsCsvFile.empty()) throw ContentError(field + " is not set");
    const std::filesystem::path file = ContentLoader::ContentRoot() / notifsCsvFile;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(field + ": cannot read " + ContentLoader::DisplayName(file));
    std::stringstream text;
    text << in.rdbuf();
    ParseTable(text.str(), ContentLoader::DisplayName(file), listNotif);
}

void VornixNotifsManager::ParseTable(const std::string& text, const std::string& source,
                                     Table& into) {
    const std::vector<std::string> lines = Split(text, lineSeperator);
    for (size_t n = 0; n < lines.size(); ++n) {
        std::string line = lines[n];
        // With CR LF line ends, splitting at the CR leaves the LF at the front of the next piece.
        // The text "a\r\nb\r\n" gives "a", "\nb" and "\n"; the last becomes empty and ends the
        // loop. An empty line in the middle is not skipped and fails the field count.
        if (!line.empty() && line.front() == '\n') line.erase(0, 1);
        // What follows the last line end is no line.
        if (line.empty() && n + 1 == lines.size()) return;
        const std::string where = source + ", line " + std::to_string(n + 1);
        // Quotes do not protect a separator, since the line is split before they are removed.
        // Fields beyond the seventh are ignored.
        const std::vector<std::string> f = Split(line, fieldSeperator.front());
        if (f.size() < size_t(kFieldCount))
            throw ContentError(where + ": " + std::to_string(f.size()) + " field" +
                               (f.size() == 1 ? "" : "s") + ", expected " +
                               std::to_string(kFieldCount) +
                               " (id, title, body, hours, minutes, seconds, category)");
        // Catches files with bare LF line ends, where several rows arrive as one line and the
        // seventh field would run into the next row.
        for (int i = 0; i < kFieldCount; ++i)
            if (f[i].find('\n') != std::string::npos)
                throw ContentError(where + ", field \"" + kFieldNames[i] +
                                   "\": holds a line feed; lines end with CR or CR LF");
        const std::string body = WithoutQuotes(f[2]);
        Debug::Log("id = " + f[0] + " Title = " + f[1] + " Body = " + body + " hours = " + f[3] +
                   " minutes = " + f[4] + " seconds = " + f[5] + " category = " + f[6]);
        NotificationVX row;
        // Indexed by column number. Columns 1 and 2 are text and have no target, so the list of
        // indexes below must leave them out.
        int32_t* numbers[] = {&row.id, nullptr, nullptr, &row.hours, &row.minutes, &row.seconds};
        for (int i : {0, 3, 4, 5})
            if (!ReadInt(f[i], *numbers[i]))
                throw ContentError(where + ", field \"" + kFieldNames[i] + "\": " + Quoted(f[i]) +
                                   " is not a whole number");
        row.title = f[1];
        row.body = body;
        row.category = f[6];
        into[row.category].push_back(row);
    }
}

void VornixNotifsManager::SendAbtestNotification() {
    VornixNotifs::SetDefaultChannel();
    // Clears what earlier launches scheduled, so notifications do not pile up. This also cancels
    // pending ones set by other code through the same service, and must come before the sending
    // below.
    VornixNotifs::RemoveAllNotifs();
    for (const auto& [category, rows] : listNotif) {
        if (rows.empty()) continue;
        // Passing the size as the bound relies on Range leaving out its upper end: three rows need
        // an index of 0, 1 or 2. An empty list has no valid index and is skipped above.
        rows[size_t(Random::Range(0, int(rows.size())))].sendNotification();
    }
}

namespace {
Registration<VornixNotifsManager, Behaviour> vornixNotifsManagerType(
    "VornixNotifsManager", [](auto& t) {
        // Registered as a property, not a plain field, so that setting the path goes through
        // SetCsvFile and updates the static copy as well.
        t.template Property<std::string>(
            "notifsCsvFile", [](const VornixNotifsManager& m) { return m.notifsCsvFile; },
            [](VornixNotifsManager& m, const std::string& path) { m.SetCsvFile(path); });
        t.Field("SendNotifCohorts", &VornixNotifsManager::SendNotifCohorts);
        t.StaticField("isOnAGO", &VornixNotifsManager::isOnAGO);
        t.StaticField("notifsCsvFileStatic", &VornixNotifsManager::notifsCsvFileStatic);
        t.Method("CallBackRemote", &VornixNotifsManager::CallBackRemote);
        t.Method("SendAbtestNotification", &VornixNotifsManager::SendAbtestNotification);
    });
}  // namespace

}  // namespace quill
