/*
 * Keeps typed key/value preferences in a single SQLite table. Open has to succeed first: it checks
 * the file, switches it to WAL, creates the table and prepares the statements that loading and
 * writing then reuse. Writes run on the main connection, whose commit hook notices a long WAL and
 * posts a checkpoint to the writer thread, where a second connection does the copying. The two
 * sides share the queued flag and this object's address, so closing drains the writer thread
 * before the main connection goes. Failures leave their text in error_, which survives Close.
 */
#include "engine/store/PrefsDatabase.h"

#include <sqlite3.h>

#include <climits>
#include <iostream>
#include <limits>

#include "engine/core/Debug.h"
#include "engine/core/DiskWriter.h"

namespace quill {

namespace {

// The type of a row's value, kept next to it: SQLite's own storage class cannot tell an int from
// a float that happens to be whole, and a NaN float is stored as NULL.
enum Kind { kInt = 1, kFloat = 2, kText = 3 };

// The value column may be NULL, unlike the other two, because a NaN float is stored that way.
const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " kind INTEGER NOT NULL,"  // see Kind
    " value"                   // no declared type: stored exactly as bound
    ") WITHOUT ROWID";

// With extended result codes on, the low byte still holds the primary code. SQLITE_CORRUPT_INDEX
// is 779, and 779 & 0xff gives 11, which is SQLITE_CORRUPT.
bool IsCorruption(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

}  // namespace

PrefsDatabase::~PrefsDatabase() {
    Close();
}

// The order matters: the checkpoint connection goes first so that the main one is last, and
// statements are finalized before their connection, which would otherwise linger until they were.
// Calling it again is harmless, since the pointers are null by then.
void PrefsDatabase::Close() {
    CloseCheckpointer();
    for (sqlite3_stmt** stmt : {&put_, &erase_, &eraseAll_, &selectAll_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_) {
        // The last connection to close checkpoints the WAL into the main file.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

// sqlite3_errmsg describes the latest call on the connection, so this must run before any cleanup
// such as a reset, finalize or Close. Without a connection only the code's generic text is
// available.
PrefsDatabase::Status PrefsDatabase::Fail(int rc, const std::string& what) {
    error_ = what + ": " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc));
    return IsCorruption(rc) ? Status::Corrupt : Status::Failed;
}

bool PrefsDatabase::Exec(const char* sql) {
    char* message = nullptr;
    int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
    if (rc == SQLITE_OK) return true;
    error_ = std::string(sql) + ": " + (message ? message : sqlite3_errstr(rc));
    sqlite3_free(message);
    return false;
}

bool PrefsDatabase::Prepare(const char* sql, sqlite3_stmt** out) {
    int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr);
    if (rc == SQLITE_OK) return true;
    Fail(rc, std::string("cannot prepare \"") + sql + "\"");
    return false;
}

// Runs a write that returns no rows, so SQLITE_DONE is the only success. The statement is reset
// after a failure too, leaving it ready for the next call.
bool PrefsDatabase::Step(sqlite3_stmt* stmt, const char* what) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) Fail(rc, what);
    sqlite3_reset(stmt);
    // Bound texts point into the caller's strings; drop them before those go away.
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE;
}

// Opening a database reads nothing from it, so a file that is not a database first shows up here,
// as an error code. Damage inside a real database arrives as result rows instead, and both paths
// end in Corrupt.
PrefsDatabase::Status PrefsDatabase::CheckIntegrity() {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return Fail(rc, "integrity check");
    std::string first;
    int problems = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        std::string line = text ? reinterpret_cast<const char*>(text) : "";
        if (line == "ok") continue;
        if (problems++ == 0) first = line;
    }
    Status status = Status::Ok;
    if (rc != SQLITE_DONE) {
        status = Fail(rc, "integrity check");
    } else if (problems > 0) {
        error_ = "integrity check: " + first;
        // Only the first problem is quoted: three reported lines give its text followed by "(and 2
        // more)".
        if (problems > 1) error_ += " (and " + std::to_string(problems - 1) + " more)";
        status = Status::Corrupt;
    }
    sqlite3_finalize(stmt);
    return status;
}

PrefsDatabase::Status PrefsDatabase::Open(const std::filesystem::path& file, PrefsSync sync) {
    Close();
    file_ = file;
    error_.clear();
    // NOMUTEX: PlayerPrefs already serialises every call under its own lock.
    int rc =
        sqlite3_open_v2(file.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // The argument is evaluated before the call, so Fail has read the message from the connection
    // by the time Close drops it.
    auto fail = [this](Status status) {
        Close();
        return status;
    };
    // A failed open usually still hands back a connection that has to be closed, which fail does.
    if (rc != SQLITE_OK) return fail(Fail(rc, "cannot open"));
    sqlite3_extended_result_codes(db_, 1);
    // Another copy of the game on the same folder holds the write lock only for one statement.
    sqlite3_busy_timeout(db_, 2000);

    // Comes before the journal mode and schema statements, so a corrupt file is reported before
    // they try to change it.
    if (Status s = CheckIntegrity(); s != Status::Ok) return fail(s);

    sqlite3_stmt* stmt = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return fail(Fail(rc, "cannot switch to WAL"));
    rc = sqlite3_step(stmt);
    std::string mode;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        mode = text ? reinterpret_cast<const char*>(text) : "";
    }
    if (rc != SQLITE_ROW) {
        Status s = Fail(rc, "cannot switch to WAL");
        sqlite3_finalize(stmt);
        return fail(s);
    }
    sqlite3_finalize(stmt);
    if (mode != "wal") {
        error_ = "cannot switch to WAL (journal mode stays '" + mode + "')";
        return fail(Status::Failed);
    }

    const char* syncSql =
        sync == PrefsSync::Full ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL";
    if (!Exec(syncSql) || !Exec(kSchema)) return fail(Status::Failed);

    // Checkpoints leave the writing thread; see kCheckpointPages.
    sqlite3_wal_hook(db_, &PrefsDatabase::OnWalCommit, this);

    // Preparing resolves table and column names, so the table must already exist.
    if (!Prepare("INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", &put_) ||
        !Prepare("DELETE FROM prefs WHERE key = ?1", &erase_) ||
        !Prepare("DELETE FROM prefs", &eraseAll_) ||
        !Prepare("SELECT key, kind, value FROM prefs", &selectAll_)) {
        return fail(Status::Failed);
    }
    return Status::Ok;
}

PrefsDatabase::Status PrefsDatabase::LoadAll(std::unordered_map<std::string, PrefValue>& out) {
    out.clear();
    int rc;
    while ((rc = sqlite3_step(selectAll_)) == SQLITE_ROW) {
        const char* keyText = reinterpret_cast<const char*>(sqlite3_column_text(selectAll_, 0));
        // The byte count is taken after the text call, so it measures the UTF-8 form, and passing
        // it explicitly keeps keys with embedded zero bytes whole.
        std::string key(keyText ? keyText : "", sqlite3_column_bytes(selectAll_, 0));
        int kind = sqlite3_column_int(selectAll_, 1);
        int storage = sqlite3_column_type(selectAll_, 2);
        if (kind == kInt && storage == SQLITE_INTEGER) {
            // Read as 64 bits so the range can be tested: 3000000000 fails it and reaches the
            // warning below instead of being cut down to some other int.
            sqlite3_int64 v = sqlite3_column_int64(selectAll_, 2);
            if (v >= INT_MIN && v <= INT_MAX) {
                out.insert_or_assign(key, static_cast<int>(v));
                continue;
            }
        } else if (kind == kFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
            // Put widened the float to double, which is exact, so narrowing returns the same
            // float.
            out.insert_or_assign(key, static_cast<float>(sqlite3_column_double(selectAll_, 2)));
            continue;
        } else if (kind == kFloat && storage == SQLITE_NULL) {
            out.insert_or_assign(key, std::numeric_limits<float>::quiet_NaN());
            continue;
        } else if (kind == kText && storage == SQLITE_TEXT) {
            const char* v = reinterpret_cast<const char*>(sqlite3_column_text(selectAll_, 2));
            out.insert_or_assign(key, std::string(v ? v : "", sqlite3_column_bytes(selectAll_, 2)));
            continue;
        }
        Debug::LogWarning("PlayerPrefs: " + file_.string() + ": key '" + key +
                          "' holds a value of kind " + std::to_string(kind) + " in storage class " +
                          std::to_string(storage) + " that cannot be read back; ignored");
    }
    Status status = rc == SQLITE_DONE ? Status::Ok : Fail(rc, "cannot read the stored values");
    sqlite3_reset(selectAll_);
    // A read that breaks off midway yields an empty map, not a partial one.
    if (status != Status::Ok) out.clear();
    return status;
}

bool PrefsDatabase::Put(const std::string& key, const PrefValue& value) {
    // SQLITE_STATIC makes SQLite use the caller's bytes without copying. That holds because Step
    // runs and unbinds the statement before this method returns.
    sqlite3_bind_text64(put_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (const int* i = std::get_if<int>(&value)) {
        sqlite3_bind_int(put_, 2, kInt);
        sqlite3_bind_int(put_, 3, *i);
    } else if (const float* f = std::get_if<float>(&value)) {
        sqlite3_bind_int(put_, 2, kFloat);
        // SQLite binds NaN as NULL; LoadAll maps it back.
        sqlite3_bind_double(put_, 3, *f);
    } else {
        const std::string& s = std::get<std::string>(value);
        sqlite3_bind_int(put_, 2, kText);
        sqlite3_bind_text64(put_, 3, s.data(), s.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return Step(put_, "cannot write");
}

// Erasing a key that is not there also succeeds: the statement finishes with no row removed.
bool PrefsDatabase::Erase(const std::string& key) {
    sqlite3_bind_text64(erase_, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    return Step(erase_, "cannot delete");
}

bool PrefsDatabase::EraseAll() {
    return Step(eraseAll_, "cannot delete all");
}

// SQLite calls this inside the write, just after its commit. At 999 pages nothing happens; at 1000
// one checkpoint is posted, and further commits post no more while the flag stays set. A result
// other than SQLITE_OK would surface as an error of the write already committed.
int PrefsDatabase::OnWalCommit(void* self, sqlite3*, const char*, int pages) {
    auto* me = static_cast<PrefsDatabase*>(self);
    if (pages >= kCheckpointPages && !me->checkpointQueued_.exchange(true)) {
        me->checkpointerUsed_ = true;
        DiskWriter::Main().Post([me] { me->CheckpointOnWriter(); });
    }
    return SQLITE_OK;
}

void PrefsDatabase::CheckpointOnWriter() {
    // Cleared before the copying starts, so a commit that lands during it can queue another round.
    checkpointQueued_ = false;
    if (!checkpointer_) {
        const int rc = sqlite3_open_v2(file_.c_str(), &checkpointer_,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        if (rc != SQLITE_OK) {
            std::cerr << "PlayerPrefs: " << file_.string()
                      << ": checkpoint connection: " << sqlite3_errstr(rc) << "\n";
            // The pointer goes back to null, so the next queued checkpoint tries to open again.
            sqlite3_close_v2(checkpointer_);
            checkpointer_ = nullptr;
            return;
        }
        // It must never checkpoint on close: the main connection is the last to close.
        sqlite3_db_config(checkpointer_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // A connection knows the file is in WAL mode only once it has read it.
        sqlite3_exec(checkpointer_, "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    // Passive: copies what no reader still needs and never waits for the writing thread.
    const int rc = sqlite3_wal_checkpoint_v2(checkpointer_, nullptr, SQLITE_CHECKPOINT_PASSIVE,
                                             nullptr, nullptr);

    // Busy is not logged: the pages stay in the WAL, and a later commit past the mark queues
    // another attempt.
    if (rc == SQLITE_OK) {
        ++checkpoints_;
    } else if (rc != SQLITE_BUSY) {
        std::cerr << "PlayerPrefs: " << file_.string()
                  << ": checkpoint: " << sqlite3_errmsg(checkpointer_) << "\n";
    }
}

void PrefsDatabase::CloseCheckpointer() {
    if (!checkpointerUsed_) return;
    // A queued checkpoint still points at this object; let it run, then close its connection
    // on the thread that used it.
    DiskWriter::Main().Post([this] {
        sqlite3_close_v2(checkpointer_);
        checkpointer_ = nullptr;
    });
    // Both the queued checkpoint and the closing task hold this object's address, so neither may
    // still be pending when this returns.
    DiskWriter::Main().Flush();
    checkpointQueued_ = false;
    checkpointerUsed_ = false;
}

}  // namespace quill
