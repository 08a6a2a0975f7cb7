/*
 * Serves reads from a map in memory and sends changes to the database first, updating the map only
 * once the file has accepted them. One Store holds the database, its path and the map, and the
 * public functions take its mutex themselves or through the helpers they call. Open loads into
 * local objects and installs them only on success, moving a damaged file aside and trying once
 * more. With no database open, the same functions work on the map alone.
 */
#include "engine/store/PlayerPrefs.h"

#include <chrono>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/core/Debug.h"
#include "engine/core/FrameTally.h"
#include "engine/store/PrefValue.h"
#include "engine/store/PrefsDatabase.h"

namespace quill {

namespace {

namespace fs = std::filesystem;

// The mutex guards all the other members. It is not recursive, so a function holding it must not
// call a public PlayerPrefs function.
struct Store {
    std::mutex mutex;
    std::unique_ptr<PrefsDatabase> db;  // null while the store is in memory only
    fs::path file;
    std::unordered_map<std::string, PrefValue> values;  // mirrors the file while it is open
    bool warnedMemoryOnly = false;
};

Store& store() {
    static Store s;
    return s;
}

void LogError(const std::string& message) {
    Debug::LogError("PlayerPrefs: " + message);
}
void LogWarning(const std::string& message) {
    Debug::LogWarning("PlayerPrefs: " + message);
}

// The caller must hold s.mutex. Resetting warnedMemoryOnly lets the next spell without a file log
// its warning again.
void CloseLocked(Store& s) {
    s.db.reset();
    s.file.clear();
    s.values.clear();
    s.warnedMemoryOnly = false;
}

// Bitwise for floats, so that writing -0.0 over 0.0 (or one NaN over another) is not skipped.
bool SameValue(const PrefValue& a, const PrefValue& b) {
    // Int 1 and float 1.0 count as different, so a change of type is written. This also keeps
    // std::get<float>(b) below from throwing.
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    // The stamp has 8 date digits, T, 6 time digits and Z: 16 characters plus the terminator, well
    // within 32.
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &tm);
    return text;
}

// Keeps the damaged file (and its WAL, which belongs to it) for support rather than deleting a
// player's progress; returns the new name, or an empty path if it could not be moved.
fs::path MoveAside(const fs::path& file) {
    fs::path target = file;
    target += ".corrupt-" + UtcStamp();
    // A name already taken gets -2, then -3 and so on, so an earlier damaged file is not
    // overwritten.
    for (int n = 2; fs::exists(target); ++n) {
        target = file;
        target += ".corrupt-" + UtcStamp() + "-" + std::to_string(n);
    }
    std::error_code ec;
    // The main file goes first: if this fails, nothing has been moved and the caller gives up.
    // Later failures only log a warning.
    fs::rename(file, target, ec);
    if (ec) {
        LogError("cannot move the damaged " + file.string() + " aside: " + ec.message());
        return {};
    }
    fs::path wal = file, walTarget = target;
    wal += "-wal";
    // SQLite looks for the WAL under the database's name plus "-wal", so it must follow the new
    // name to be of use with the moved file.
    walTarget += "-wal";
    if (fs::exists(wal)) fs::rename(wal, walTarget, ec);
    if (ec) LogWarning("cannot move " + wal.string() + " aside: " + ec.message());
    // The shared-memory index is rebuilt from the WAL; a stale one must not meet the new file.
    fs::path shm = file;
    shm += "-shm";
    fs::remove(shm, ec);
    if (ec) LogWarning("cannot remove " + shm.string() + ": " + ec.message());
    return target;
}

PrefsDatabase::Status OpenAndLoad(PrefsDatabase& db, const fs::path& file, PrefsSync sync,
                                  std::unordered_map<std::string, PrefValue>& values) {
    PrefsDatabase::Status status = db.Open(file, sync);
    // Damage found while reading the rows is returned just like damage found on opening, so Open
    // handles both in one place.
    if (status == PrefsDatabase::Status::Ok) status = db.LoadAll(values);
    return status;
}

// T selects the type stored in the variant, so Read finds the value only under the same T. A write
// that returns early, as unchanged or failed, leaves the map untouched.
template <class T>
void Write(const std::string& key, T value) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    PrefValue v(std::move(value));
    auto it = s.values.find(key);
    // Unchanged values are already durable; games rewrite the same value every frame.
    if (it != s.values.end() && SameValue(it->second, v)) return;
    if (!s.db) {
        if (!s.warnedMemoryOnly) {
            LogWarning("store not open; '" + key +
                       "' and later writes are kept in memory only until Open");
            s.warnedMemoryOnly = true;
        }
    } else if (FrameTally::Timed timed(FrameTally::PrefsWrites); !s.db->Put(key, v)) {
        // The memory copy follows the file, so a failed write leaves the old value readable.
        LogError(s.file.string() + ": key '" + key + "': " + s.db->error());
        return;
    }
    if (it != s.values.end()) {
        it->second = std::move(v);
    } else {
        s.values.emplace(key, std::move(v));
    }
}

template <class T>
T Read(const std::string& key, const T& defaultValue) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    // get_if gives null when the key holds another type, which leads to the default. The result is
    // a copy, so it stays valid after the lock is released.
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : defaultValue;
}

}  // namespace

bool PlayerPrefs::Open(const fs::path& dataDir) {
    // Takes no lock here, because the other overload locks the same non-recursive mutex.
    return Open(dataDir, kDefaultSync);
}

bool PlayerPrefs::Open(const fs::path& dataDir, PrefsSync sync) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    if (!s.db && !s.values.empty()) {
        LogWarning(std::to_string(s.values.size()) +
                   " value(s) written before Open were in memory only and are dropped");
    }
    // Done before anything can fail, so a false return leaves the store closed and empty, working
    // in memory only.
    CloseLocked(s);

    std::error_code ec;
    fs::create_directories(dataDir, ec);
    if (ec) {
        LogError("cannot create the data folder " + dataDir.string() + ": " + ec.message());
        return false;
    }
    const fs::path file = dataDir / "prefs.db";
    auto db = std::make_unique<PrefsDatabase>();
    std::unordered_map<std::string, PrefValue> values;
    PrefsDatabase::Status status = OpenAndLoad(*db, file, sync, values);
    if (status == PrefsDatabase::Status::Corrupt) {
        // The database must let go of the file before it is renamed.
        db->Close();
        fs::path aside = MoveAside(file);
        if (aside.empty()) return false;
        LogError(file.string() + " is damaged (" + db->error() + "); moved it to " +
                 aside.string() + " and started an empty store");
        // Only one retry: if the fresh file fails too, whatever the status, the check below logs
        // it and returns false.
        status = OpenAndLoad(*db, file, sync, values);
    }
    if (status != PrefsDatabase::Status::Ok) {
        LogError("cannot open " + file.string() + ": " + db->error());
        return false;
    }
    s.db = std::move(db);
    s.file = file;
    s.values = std::move(values);
    return true;
}

void PlayerPrefs::Close() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    CloseLocked(s);
}

bool PlayerPrefs::IsOpen() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.db != nullptr;
}

fs::path PlayerPrefs::DatabasePath() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.file;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    Write(key, value);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) {
    Write(key, value);
}
void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    Write(key, value);
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Read(key, defaultValue);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Read(key, defaultValue);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Read(key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    return s.values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    auto it = s.values.find(key);
    // The map mirrors the open file, so a key missing here needs no database call.
    if (it == s.values.end()) return;
    if (FrameTally::Timed timed(FrameTally::PrefsWrites); s.db && !s.db->Erase(key)) {
        LogError(s.file.string() + ": key '" + key + "': " + s.db->error());
        return;
    }
    // Reached only after the file has dropped the key, or when there is no file; after a failed
    // Erase the key stays readable.
    s.values.erase(it);
}

void PlayerPrefs::DeleteAll() {
    Store& s = store();
    std::lock_guard lock(s.mutex);
    // Same order as DeleteKey: if the file cannot be emptied, the map keeps its values and still
    // matches it.
    if (s.db && !s.db->EraseAll()) {
        LogError(s.file.string() + ": " + s.db->error());
        return;
    }
    s.values.clear();
}

}  // namespace quill
