/*
 * Writes tracking records to a SQLite database through one connection. The constructor opens the
 * file and makes sure the table exists; Add then inserts a record's metrics as rows that repeat
 * its device fields. A mutex covers each whole transaction, because the worker threads share the
 * connection.
 */
#include "TrackingStore.h"

#include <sqlite3.h>

#include <ctime>

#include "ServerError.h"
#include "UtcNow.h"

namespace quill::apiserver {

namespace {

// Finalizes the statement on every way out of its scope. In Add that happens before the catch
// block runs its ROLLBACK.
struct Statement {
    sqlite3_stmt* s = nullptr;
    ~Statement() { sqlite3_finalize(s); }
};

}  // namespace

TrackingStore::TrackingStore(const std::filesystem::path& file) : file_(file) {
    if (sqlite3_open(file.c_str(), &db_) != SQLITE_OK) {
        // The message is copied before the close, since it belongs to the connection. SQLite
        // usually hands back a handle even when opening fails, and that handle must be closed too.
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw ServerError(file.string() + ": cannot open: " + why);
    }
    // Waits up to 5 seconds for a lock held by another connection before reporting busy.
    sqlite3_busy_timeout(db_, 5000);
    Exec("PRAGMA journal_mode=WAL");
    Exec(
        "CREATE TABLE IF NOT EXISTS tracking("
        " id INTEGER PRIMARY KEY,"
        " received TEXT NOT NULL,"  // server time, UTC
        " idfa TEXT, bundle_id TEXT, session_id TEXT, os TEXT, build TEXT,"
        " evt TEXT, value TEXT, ts TEXT,"
        " user_agent TEXT)");
}

TrackingStore::~TrackingStore() {
    sqlite3_close(db_);
}

void TrackingStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        std::string why = err ? err : sqlite3_errmsg(db_);
        sqlite3_free(err);
        throw ServerError(file_.string() + ": " + why);
    }
}

void TrackingStore::Add(const TrackingRecord& r, const std::string& userAgent) {
    std::lock_guard lock(mutex_);
    // Taken once, so all rows of one record carry the same time.
    const std::string received = UtcNow();
    Exec("BEGIN");
    try {
        Statement st;
        if (sqlite3_prepare_v2(db_,
                               "INSERT INTO tracking(received, idfa, bundle_id, session_id, os,"
                               " build, evt, value, ts, user_agent)"
                               " VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                               -1, &st.s, nullptr) != SQLITE_OK)
            throw ServerError(file_.string() + ": " + sqlite3_errmsg(db_));
        for (const TrackingRecord::Metric& m : r.metrics) {
            // The order must match the column list of the INSERT; SQLite numbers its parameters
            // from 1.
            const std::string* values[] = {&received, &r.idfa,   &r.bundleId, &r.sessionId,
                                           &r.os,     &r.build,  &m.evt,      &m.value,
                                           &m.ts,     &userAgent};
            int i = 1;
            for (const std::string* v : values)
                sqlite3_bind_text(st.s, i++, v->data(), int(v->size()), SQLITE_TRANSIENT);
            if (sqlite3_step(st.s) != SQLITE_DONE)
                throw ServerError(file_.string() + ": " + sqlite3_errmsg(db_));
            // A stepped statement must be reset before new values can be bound for the next
            // metric.
            sqlite3_reset(st.s);
        }
        Exec("COMMIT");
    } catch (...) {
        // Calls SQLite directly instead of Exec, so a failing rollback cannot replace the
        // exception being rethrown.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

}  // namespace quill::apiserver
