#pragma once
#include <atomic>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "engine/store/PrefValue.h"
#include "engine/store/PrefsSync.h"

struct sqlite3;
struct sqlite3_stmt;

namespace quill {

// One SQLite connection to the prefs file and its prepared statements, closed with the object.
// Each write is a single autocommit statement, i.e. one small transaction of its own, so it is
// committed to the WAL when the call returns. Not thread-safe: PlayerPrefs serialises the calls.
class PrefsDatabase {
public:
    enum class Status { Ok, Corrupt, Failed };

    PrefsDatabase() = default;
    ~PrefsDatabase();
    PrefsDatabase(const PrefsDatabase&) = delete;
    PrefsDatabase& operator=(const PrefsDatabase&) = delete;

    // Opens or creates the file, runs the integrity check, switches to WAL and prepares the
    // statements. Corrupt means the file is not a sound database (the caller may move it aside
    // and try again); Failed is anything else (permissions, a full disk). error() says why.
    Status Open(const std::filesystem::path& file, PrefsSync sync);
    void Close();
    bool isOpen() const { return db_ != nullptr; }

    // Reads every row. Rows this code cannot read back faithfully are reported on stderr and
    // left out rather than guessed at.
    Status LoadAll(std::unordered_map<std::string, PrefValue>& out);

    bool Put(const std::string& key, const PrefValue& value);
    bool Erase(const std::string& key);
    bool EraseAll();

    const std::string& error() const { return error_; }

    // The WAL is copied into the file by a second connection on the data folder's writer thread
    // (DiskWriter) once it holds this many pages, instead of by whichever write passes the mark
    // (SQLite's own automatic checkpoint, which fsyncs the file inside that write).
    static constexpr int kCheckpointPages = 1000;
    // Checkpoints run so far by this object's writer-thread connection.
    int backgroundCheckpoints() const { return checkpoints_.load(); }

private:
    static int OnWalCommit(void* self, sqlite3* db, const char* name, int pages);
    void CheckpointOnWriter();
    void CloseCheckpointer();
    Status Fail(int rc, const std::string& what);
    bool Exec(const char* sql);
    bool Prepare(const char* sql, sqlite3_stmt** out);
    bool Step(sqlite3_stmt* stmt, const char* what);
    Status CheckIntegrity();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* erase_ = nullptr;
    sqlite3_stmt* eraseAll_ = nullptr;
    sqlite3_stmt* selectAll_ = nullptr;
    std::filesystem::path file_;
    std::string error_;
    sqlite3* checkpointer_ = nullptr;  // opened and used on the writer thread only
    std::atomic<bool> checkpointQueued_{false};
    bool checkpointerUsed_ = false;  // main thread: a checkpoint was ever queued
    std::atomic<int> checkpoints_{0};
};

}  // namespace quill
