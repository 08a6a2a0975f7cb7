#pragma once
#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace quill {

// Everything the outside-service clients received, i.e. everything that would have left the
// device. An entry is a flat JSON object: "service", "call", then the call's arguments by name
// (see src/services/README.md for every service's entries).
//
// Two views of the same entries:
// - in memory, for tests and the scenario `journal` address: the entries of this run since the
//   last Clear(), in order;
// - on disk, `<data folder>/journal.db` (SQLite, WAL), every run's entries, printed by
//   `truckgame --journal`. Append never touches the disk: entries are queued, handed to a
//   background writer thread once per frame (end of frame) and written there in one
//   transaction. Flush() and shut-down wait for the writer; frames never do.
//
// The file opens by itself as soon as the game's data folder is in use (PlayerPrefs open in
// Application::persistentDataPath(), which the runner does at start-up); before that, and in
// unit tests that open no data folder, entries stay in memory and are written once it opens.
// A normal exit writes everything (an exit handler closes the journal).
class Journal {
public:
    static constexpr const char* kFileName = "journal.db";

    // Throws std::invalid_argument unless `entry` is an object with non-empty texts "service"
    // and "call"; those two come first in the stored text, the arguments keep their order.
    static void Append(nlohmann::ordered_json entry);

    static std::vector<nlohmann::json> Entries();
    // The first entry holding every member of `subset` (numbers equal within 1e-4; objects and
    // lists inside must match whole, as scenario expectations do).
    static std::optional<nlohmann::json> Find(const nlohmann::json& subset);
    static size_t Count(const nlohmann::json& subset);
    static bool Matches(const nlohmann::json& entry, const nlohmann::json& subset);
    // Empties the in-memory view; what is queued for the file is still written.
    static void Clear();
    // A fresh start (tests, between runs in one process): closes the file after writing what
    // was queued for it, drops entries that never had a file, empties the view, records again.
    static void Reset();

    // Opens `<dataDir>/journal.db` now (closing any other) and waits until the writer has it.
    // Entries queued before are written to it. False (and an error logged) when it cannot.
    static bool Open(const std::filesystem::path& dataDir);
    // Writes everything queued, then closes the file; later entries queue in memory again.
    static void Close();
    static bool IsOpen();
    // The file being written, or an empty path.
    static std::filesystem::path DatabasePath();
    // Hands over what is queued and waits until the writer has it on disk (tests, shut-down).
    static void Flush();

    // `truckgame --journal` reads the journal without adding to it: entries made by its own
    // start-up are dropped and later ones ignored until recording is switched on again.
    static void SetRecording(bool on);
    static bool recording();

    // Stored entries of a journal file, oldest first, as the JSON text written. Throws
    // std::runtime_error naming the file.
    static std::vector<std::string> ReadFile(const std::filesystem::path& file);

    // How a key or secret appears in an entry: "" when empty, otherwise "***".
    static std::string MaskSecret(const std::string& value);

    // Structure, for tests: entries appended but not yet handed to the writer, and the threads
    // that ran SQLite writes.
    static size_t queuedCount();
    static std::vector<std::thread::id> writingThreads();
};

}  // namespace quill
