#pragma once
#include <filesystem>
#include <string>

#include "engine/store/PrefsSync.h"

namespace quill {

// The game's persistent key-value store: `<dataDir>/prefs.db`, SQLite in WAL mode.
//
// A key holds one value with its type. Writing another type replaces it; reading it as another
// type gives the default (GetInt on a text key returns defaultValue, and so on). Every write is
// one small transaction, committed when the call returns, so killing the process never loses an
// acknowledged write nor damages the file. Reads come from a copy held in memory (loaded at
// Open), so they cost a map look-up.
//
// Until Open succeeds (and after Close) the store lives in memory only: writes are kept for the
// session and read back, nothing reaches a file, and the first such write logs one warning.
// That lets unit tests of game code run without a data folder. Open starts from the file's
// contents; values kept in memory before it are dropped (with a warning).
//
// Meant for the main thread; every call takes one lock, so other threads are safe too.
class PlayerPrefs {
public:
    // Opens or creates <dataDir>/prefs.db, creating the folder. A file that fails the integrity
    // check is moved aside as prefs.db.corrupt-<UTC time> and a fresh store is started. Returns
    // false (and logs why to stderr) when no store could be opened. Closes any open store first.
    static bool Open(const std::filesystem::path& dataDir);
    // The same with an explicit durability level, for benchmarks and tools; Open(dataDir) uses
    // the level chosen in README.md.
    static bool Open(const std::filesystem::path& dataDir, PrefsSync sync);
    static void Close();
    static bool IsOpen();
    // The open file, or an empty path while the store is in memory only.
    static std::filesystem::path DatabasePath();

    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Every write is already on disk when it returns; kept for callers written against an
    // engine that batched writes.
    static void Save() {}

    static constexpr PrefsSync kDefaultSync = PrefsSync::Normal;
};

}  // namespace quill
