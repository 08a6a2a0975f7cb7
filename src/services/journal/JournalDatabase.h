#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace quill {

// One SQLite connection to a journal file: table `journal(id, run, frame, entry)`, WAL mode,
// synchronous=NORMAL (a killed process keeps every committed batch; see README.md). Only the
// journal's writer thread writes through it; `ReadAll` opens its own read-only connection.
class JournalDatabase {
public:
    struct Row {
        int64_t frame;
        std::string entry;  // one JSON object, as written
    };

    JournalDatabase() = default;
    JournalDatabase(const JournalDatabase&) = delete;
    JournalDatabase& operator=(const JournalDatabase&) = delete;
    ~JournalDatabase();

    // Opens or creates `file` (and its folder). A file that is not a readable journal is moved
    // aside as `<file>.corrupt-<UTC time>` and a fresh one started; `notice` then says so.
    // Returns false with `error` naming the file when nothing could be opened.
    bool Open(const std::filesystem::path& file, std::string* error, std::string* notice);
    void Close();
    bool isOpen() const { return db_ != nullptr; }

    // All rows in one transaction. Returns false with `error` naming the file.
    bool Insert(const std::string& run, const std::vector<Row>& rows, std::string* error);

    // Every stored entry, oldest first. Throws std::runtime_error naming the file.
    static std::vector<std::string> ReadAll(const std::filesystem::path& file);

private:
    bool Exec(const char* sql, std::string* error);
    std::string Failure(const std::string& what) const;
    enum class Opened { Ok, Damaged, Failed };
    Opened OpenFile(std::string* error);

    std::filesystem::path file_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* insert_ = nullptr;
};

}  // namespace quill
