/*
 * Collects service-call entries in memory and passes them to a JournalWriter for a file in the
 * data folder. Append validates an entry and adds it to a view, which queries read, and to a
 * queue, which HandOver submits once per frame. The writer starts by itself when the player store
 * is open in the data folder, or explicitly through Open. One mutex guards the shared state;
 * waiting for the writer and reporting its messages happen after the lock is released.
 */
#include "services/journal/Journal.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "services/journal/JournalDatabase.h"
#include "services/journal/JournalWriter.h"

namespace quill {

namespace {

namespace fs = std::filesystem;

struct JournalState {
    std::mutex mutex;
    // Parsed entries for queries; they stay after being written, until Clear or Reset.
    std::vector<nlohmann::json> view;
    // Serialized entries not yet submitted; they pile up here while there is no writer.
    std::vector<JournalDatabase::Row> queued;
    std::unique_ptr<JournalWriter> writer;
    // Thread ids of closed writers, kept so that writingThreads can still report them.
    std::vector<std::thread::id> pastWriters;
    bool recording = true;
    bool exitHandler = false;
    std::string run;
};

// Never destroyed: objects torn down late in the exit may still append, and must find it.
JournalState& state() {
    static JournalState* s = new JournalState;
    return *s;
}

std::string RunId() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return std::string(buf) + " pid " + std::to_string(getpid());
}

void LogMessages(JournalWriter& writer) {
    for (auto& m : writer.TakeMessages()) {
        if (m.error) {
            Debug::LogError("journal: " + m.text);
        } else {
            Debug::LogWarning("journal: " + m.text);
        }
    }
}

void ExitHandler() {
    Journal::Close();
}

// Called with the lock held.
void StartWriter(JournalState& s, const fs::path& dataDir) {
    // Made once per process, so a journal that is closed and reopened keeps the same run text.
    if (s.run.empty()) s.run = RunId();
    s.writer = std::make_unique<JournalWriter>(dataDir / Journal::kFileName, s.run);
    if (!s.exitHandler) {
        s.exitHandler = true;
        // The log's state must outlive the exit handler, which may report a failed write:
        // statics made before the registration are destroyed after the handler has run.
        (void)Debug::logEnabled();
        std::atexit(ExitHandler);
    }
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    // Appending an empty component adds a trailing separator, so "/data/app" and "/data/app/"
    // compare equal. The comparison is on text alone and does not resolve symbolic links.
    return a.lexically_normal() == b.lexically_normal() ||
           (a.lexically_normal() / "") == (b.lexically_normal() / "");
}

// The data folder is in use once the store is open in it (the runner's start-up).
void OpenIfDataFolderInUse(JournalState& s) {
    if (s.writer || !s.recording || !PlayerPrefs::IsOpen()) return;
    const fs::path& data = Application::persistentDataPath();
    // A store opened in some other folder does not start the journal; entries stay queued.
    if (!SameFolder(PlayerPrefs::DatabasePath().parent_path(), data)) return;
    StartWriter(s, data);
}

// Once per frame, at its end: the frame's entries go to the writer thread.
void HandOver() {
    JournalState& s = state();
    JournalWriter* writer = nullptr;
    {
        std::lock_guard lock(s.mutex);
        OpenIfDataFolderInUse(s);
        if (!s.writer) return;
        if (!s.queued.empty()) s.writer->Submit(std::exchange(s.queued, {}));
        writer = s.writer.get();
    }
    LogMessages(*writer);
}

const int hookId = World::Get().AddHook(World::Phase::SceneLoad, [] { HandOver(); });

bool ValuesMatch(const nlohmann::json& expected, const nlohmann::json& actual) {
    if (expected.is_number() && actual.is_number())
        return std::fabs(expected.get<double>() - actual.get<double>()) <= 1e-4;
    if (expected.is_object()) {
        // Nested objects must have exactly the same keys; only the top level, handled in Matches,
        // may have extra ones.
        if (!actual.is_object() || actual.size() != expected.size()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            auto found = actual.find(it.key());
            if (found == actual.end() || !ValuesMatch(it.value(), *found)) return false;
        }
        return true;
    }
    if (expected.is_array()) {
        if (!actual.is_array() || actual.size() != expected.size()) return false;
        for (size_t i = 0; i < expected.size(); ++i)
            if (!ValuesMatch(expected[i], actual[i])) return false;
        return true;
    }
    return expected == actual;
}

bool IsNonEmptyText(const nlohmann::ordered_json& entry, const char* key) {
    auto it = entry.find(key);
    return it != entry.end() && it->is_string() && !it->get<std::string>().empty();
}

}  // namespace

void Journal::Append(nlohmann::ordered_json entry) {
    (void)hookId;
    // Checked before the recording flag, so a malformed entry throws even while recording is off.
    if (!entry.is_object() || !IsNonEmptyText(entry, "service") || !IsNonEmptyText(entry, "call"))
        throw std::invalid_argument("journal entry needs texts \"service\" and \"call\": " +
                                    entry.dump());
    nlohmann::ordered_json ordered = nlohmann::ordered_json::object();
    // These two keys are put first wherever the caller placed them; the others keep their order.
    ordered["service"] = entry["service"];
    ordered["call"] = entry["call"];
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "service" && it.key() != "call") ordered[it.key()] = std::move(it.value());
    // Invalid UTF-8 (an address from anywhere) is replaced rather than refused.
    std::string text = ordered.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);

    JournalState& s = state();
    std::lock_guard lock(s.mutex);
    if (!s.recording) return;
    // Parsing the final text makes queries see what the file receives, replaced characters
    // included.
    s.view.push_back(nlohmann::json::parse(text));
    s.queued.push_back({Time::frameCount, std::move(text)});
    // This may start the writer, but the new entry stays queued until the next HandOver or Close.
    OpenIfDataFolderInUse(s);
}

std::vector<nlohmann::json> Journal::Entries() {
    JournalState& s = state();
    std::lock_guard lock(s.mutex);
    return s.view;
}

bool Journal::Matches(const nlohmann::json& entry, const nlohmann::json& subset) {
    if (!entry.is_object() || !subset.is_object()) return false;
    // Extra keys in the entry are ignored: {"call":"ad"} matches every ad entry whatever its other
    // fields, and an empty subset matches any object.
    for (auto it = subset.begin(); it != subset.end(); ++it) {
        auto found = entry.find(it.key());
        if (found == entry.end() || !ValuesMatch(it.value(), *found)) return false;
    }
    return true;
}

std::optional<nlohmann::json> Journal::Find(const nlohmann::json& subset) {
    JournalState& s = state();
    std::lock_guard lock(s.mutex);
    // Oldest first, so the earliest match is returned.
    for (const auto& e : s.view)
        if (Matches(e, subset)) return e;
    return std::nullopt;
}

size_t Journal::Count(const nlohmann::json& subset) {
    JournalState& s = state();
    std::lock_guard lock(s.mutex);
    size_t n = 0;
    for (const auto& e : s.view) n += Matches(e, subset) ? 1 : 0;
    return n;
}

void Journal::Clear() {
    JournalState& s = state();
    std::lock_guard lock(s.mutex);
    // Only the view is emptied; queued entries still reach the writer.
    s.view.clear();
}

void Journal::Reset() {
    // With a writer open, pending entries are written before anything is cleared; without one, the
    // clearing below discards them.
    Close();
    JournalState& s = state();
    std::lock_guard lock(s.mutex);
    s.queued.clear();
    s.view.clear();
    s.recording = true;
}

bool Journal::Open(const fs::path& dataDir) {
    Close();
    JournalState& s = state();
    JournalWriter* writer = nullptr;
    {
        std::lock_guard lock(s.mutex);
        StartWriter(s, dataDir);
        writer = s.writer.get();
    }
    bool ok = writer->WaitOpened();
    LogMessages(*writer);
    // Submits entries that were queued before the file was opened. It takes the mutex itself, so
    // the lock must be released by now.
    HandOver();
    return ok;
}

void Journal::Close() {
    JournalState& s = state();
    std::unique_ptr<JournalWriter> writer;
    {
        std::lock_guard lock(s.mutex);
        if (!s.writer) return;
        if (!s.queued.empty()) s.writer->Submit(std::exchange(s.queued, {}));
        // Once the writer is taken out under the lock, new entries only queue up and a second
        // Close returns early. Recording stays on, so a later Append or frame can start a new
        // writer if the store is still open in the data folder.
        writer = std::move(s.writer);
        for (auto id : writer->writingThreads()) s.pastWriters.push_back(id);
    }
    writer->WaitWritten();
    LogMessages(*writer);
    writer.reset();
}

bool Journal::IsOpen() {
    JournalState& s = state();
    JournalWriter* writer = nullptr;
    {
        std::lock_guard lock(s.mutex);
        writer = s.writer.get();
    }
    // Waits for the opening attempt to finish, so this call can block.
    return writer && writer->WaitOpened();
}

fs::path Journal::DatabasePath() {
    JournalState& s = state();
    std::lock_guard lock(s.mutex);
    return s.writer ? s.writer->file() : fs::path();
}

void Journal::Flush() {
    HandOver();
    JournalState& s = state();
    JournalWriter* writer = nullptr;
    {
        std::lock_guard lock(s.mutex);
        writer = s.writer.get();
    }
    if (!writer) return;
    writer->WaitWritten();
    LogMessages(*writer);
}

void Journal::SetRecording(bool on) {
    JournalState& s = state();
    std::lock_guard lock(s.mutex);
    s.recording = on;
    // Entries not yet submitted are discarded, though they remain in the view.
    if (!on) s.queued.clear();
}

bool Journal::recording() {
    JournalState& s = state();
    std::lock_guard lock(s.mutex);
    return s.recording;
}

std::vector<std::string> Journal::ReadFile(const fs::path& file) {
    return JournalDatabase::ReadAll(file);
}

std::string Journal::MaskSecret(const std::string& value) {
    return value.empty() ? "" : "***";
}

size_t Journal::queuedCount() {
    JournalState& s = state();
    std::lock_guard lock(s.mutex);
    return s.queued.size();
}

std::vector<std::thread::id> Journal::writingThreads() {
    JournalState& s = state();
    std::lock_guard lock(s.mutex);
    std::vector<std::thread::id> ids = s.pastWriters;
    if (s.writer)
        for (auto id : s.writer->writingThreads()) ids.push_back(id);
    return ids;
}

}  // namespace quill
