#pragma once
#include <cstddef>
#include <filesystem>
#include <string>
#include <unordered_map>

#include "kit/analytics/Funnel.h"

namespace quill {

// The name/value pairs the tracking endpoint answers with, kept across runs in "Funnel.json" in
// the persistent data folder. Static state, main thread only.
class VornixFunnel {
public:
    // Loads the store (LoadFunnel).
    static void Initialize();
    // At most this many pairs are kept (a server may answer a new pair for every post). Over it,
    // the oldest pair that a later pair of the same name hides from GetValue goes first; when no
    // pair is hidden, the oldest pair goes.
    static constexpr std::size_t kMaxPairs = 128;

    // Reads a "name:value" answer (text after a second ":" is ignored) and stores the pair unless
    // that exact pair is already there (then dropping one over kMaxPairs); a new pair is saved at
    // once. Throws std::invalid_argument
    // when the answer holds no ":", and nothing is stored.
    static void ParseFunnel(const std::string& response);
    // The value of the last stored pair with that name; "null" when there is none.
    static std::string GetValue(const std::string& varName);
    // Writes the store as JSON, replacing the file atomically (temp file, flush, rename) on the
    // data folder's writer thread, so a crash leaves either the old or the new store. The JSON is
    // made there too, from a copy of the pairs taken now, so a new pair costs the frame little
    // more than that copy. Throws
    // std::runtime_error naming the file when the write cannot start (AtomicFile::Replace).
    static void SaveFunnel();
    // Reads the file (as last written) when it exists, else starts empty; pairs over kMaxPairs
    // are dropped as ParseFunnel drops them. A file that cannot be read is logged as
    // an error naming the file (and the field) and the store starts empty.
    static void LoadFunnel();

    static std::filesystem::path FilePath();
    static const Funnel& data() { return _FunnelData; }

    // The store as written to the file: {"funnelVars":[{"varName":..,"varValue":..,"ts":..}],
    // "ts":..}, compact.
    static std::string ToJson(const Funnel& funnel);
    // Throws std::invalid_argument naming the field that is not what the form says; missing
    // members read as empty.
    static Funnel FromJson(const std::string& text);

private:
    static void DropOverBound();
    static void CountNames();
    static inline Funnel _FunnelData;
    // How many stored pairs have each name, kept with _FunnelData so that finding a hidden pair
    // over the bound needs no search through the rest of the list for every pair.
    static inline std::unordered_map<std::string, std::size_t> _nameCounts;
};

}  // namespace quill
