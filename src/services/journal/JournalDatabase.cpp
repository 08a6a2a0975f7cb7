/*
 * Keeps journal entries as rows of one SQLite table and reads them back as text. Open hands the
 * file to OpenFile, which connects, checks it and prepares the insert; a file judged damaged is
 * moved aside and a new one is started in its place. Insert then writes each batch in one
 * transaction through that prepared statement, until Close ends the connection. Failures come back
 * as false plus a text in `error`, which must not be null. ReadAll stands apart: it uses its own
 * read-only connection and throws.
 */
#include "services/journal/JournalDatabase.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <system_error>

namespace quill {

namespace {

// Ids grow with each insert and are not reused, so ReadAll's ordering by `id` gives the order of
// writing.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS journal ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " run TEXT NOT NULL,"
    " frame INTEGER NOT NULL,"
    " entry TEXT NOT NULL)";

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    // The stamp takes 16 characters plus the terminator, and has no colons because it becomes part
    // of a file name.
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

}  // namespace

JournalDatabase::~JournalDatabase() {
    Close();
}

// Call this before Close: the SQLite message belongs to the connection, and afterwards only "no
// connection" is left to report.
std::string JournalDatabase::Failure(const std::string& what) const {
    return file_.string() + ": " + what + ": " + (db_ ? sqlite3_errmsg(db_) : "no connection");
}

bool JournalDatabase::Exec(const char* sql, std::string* error) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    *error = file_.string() + ": " + sql + ": " + (message ? message : "failed");
    sqlite3_free(message);
    return false;
}

// Any result but Opened::Ok leaves the connection closed and `error` filled. Damaged tells Open
// that it may replace the file; Failed tells it to leave the file where it is.
JournalDatabase::Opened JournalDatabase::OpenFile(std::string* error) {
    if (sqlite3_open_v2(file_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        *error = Failure("cannot open");
        Close();
        return Opened::Failed;
    }
    sqlite3_busy_timeout(db_, 2000);
    // quick_check reads the whole file once; a journal is small and this runs on the writer
    // thread, never in a frame.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    const unsigned char* verdict = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
    bool healthy = verdict && std::string(reinterpret_cast<const char*>(verdict)) == "ok";
    sqlite3_finalize(check);
    if (!healthy) {
        // A verdict other than "ok", or SQLite finding no valid database, counts as damage. Other
        // codes, such as a lock outlasting the 2000 ms wait, say nothing about the content, so the
        // file is not moved.
        bool damaged = rc == SQLITE_ROW || rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
        *error = Failure(damaged ? "not a readable journal" : "cannot read");
        Close();
        return damaged ? Opened::Damaged : Opened::Failed;
    }
    if (!Exec("PRAGMA journal_mode=WAL", error) || !Exec("PRAGMA synchronous=NORMAL", error) ||
        !Exec(kSchema, error)) {
        Close();
        return Opened::Failed;
    }
    if (sqlite3_prepare_v2(db_, "INSERT INTO journal (run, frame, entry) VALUES (?, ?, ?)", -1,
                           &insert_, nullptr) != SQLITE_OK) {
        *error = Failure("cannot prepare the insert");
        Close();
        return Opened::Failed;
    }
    return Opened::Ok;
}

bool JournalDatabase::Open(const std::filesystem::path& file, std::string* error,
                           std::string* notice) {
    Close();
    file_ = file;
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        *error = file.parent_path().string() + ": cannot create the folder: " + ec.message();
        return false;
    }
    Opened opened = OpenFile(error);
    if (opened == Opened::Ok) return true;
    if (opened == Opened::Failed) return false;
    // Keep the damaged file for whoever wants to look at it, and start again.
    auto aside = file;
    aside += ".corrupt-" + UtcStamp();
    std::filesystem::rename(file, aside, ec);
    // `error` still holds OpenFile's reason for rejecting the file.
    if (ec) return false;
    // The side files must follow the main file, or SQLite could pair the old log with the new
    // database. Either may be absent, so a failed rename is ignored.
    for (const char* suffix : {"-wal", "-shm"}) {
        auto side = file;
        side += suffix;
        auto sideAside = aside;
        sideAside += suffix;
        std::filesystem::rename(side, sideAside, ec);
    }
    *notice = *error + "; moved aside as " + aside.filename().string();
    error->clear();
    return OpenFile(error) == Opened::Ok;
}

// The statement goes first because sqlite3_close refuses while one is unfinalized. Nulling both
// pointers lets Close run repeatedly.
void JournalDatabase::Close() {
    if (insert_) sqlite3_finalize(insert_);
    insert_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

bool JournalDatabase::Insert(const std::string& run, const std::vector<Row>& rows,
                             std::string* error) {
    if (!db_) {
        *error = file_.string() + ": not open";
        return false;
    }
    if (!Exec("BEGIN", error)) return false;
    for (const Row& row : rows) {
        // A statement that has been stepped takes no new bindings until it is reset.
        sqlite3_reset(insert_);
        sqlite3_bind_text(insert_, 1, run.data(), int(run.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert_, 2, row.frame);
        sqlite3_bind_text(insert_, 3, row.entry.data(), int(row.entry.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(insert_) != SQLITE_DONE) {
            *error = Failure("cannot append an entry");
            // The rollback's own message is thrown away so that the caller sees why the row
            // failed.
            std::string ignored;
            Exec("ROLLBACK", &ignored);
            return false;
        }
    }
    return Exec("COMMIT", error);
}

std::vector<std::string> JournalDatabase::ReadAll(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    auto fail = [&](const std::string& what) {
        std::string message =
            file.string() + ": " + what + ": " + (db ? sqlite3_errmsg(db) : "cannot open");
        if (db) sqlite3_close(db);
        throw std::runtime_error(message);
    };
    // A WAL database opened even read-only leaves -wal and -shm files behind. With no -wal
    // there, no writer has anything in flight: read it as it lies and touch nothing.
    std::error_code ec;
    const bool writerActive = std::filesystem::exists(file.string() + "-wal", ec);
    std::string uri = "file:";
    // The path becomes a URI, where these three characters have a meaning of their own: `a#b?.db`
    // turns into `a%23b%3F.db`.
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            uri += hex;
        } else {
            uri += c;
        }
    }
    if (!writerActive) uri += "?immutable=1";
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) !=
        SQLITE_OK)
        fail("cannot open");
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT entry FROM journal ORDER BY id", -1, &stmt, nullptr) !=
        SQLITE_OK)
        fail("not a journal");
    std::vector<std::string> entries;
    int rc;
    // `rc` outlives the loop to tell the end of the rows from an error; on an error the entries
    // read so far are discarded.
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const char* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        entries.emplace_back(text ? text : "", size_t(sqlite3_column_bytes(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE) fail("cannot read");
    sqlite3_close(db);
    return entries;
}

}  // namespace quill
