#pragma once
#include <filesystem>
#include <string>

#include "kit/analytics/Funnel.h"

namespace quill {

// The name/value pairs the tracking endpoint answers with, kept across runs in "Funnel.json" in
// the persistent data folder. Static state, main thread only.
class VornixFunnel {
public:
    // Loads the store (LoadFunnel).
    static void Initialize();
    // Reads a "name:value" answer (text after a second ":" is ignored) and stores the pair unless
    // that exact pair is already there; a new pair is saved at once. Throws std::invalid_argument
    // when the answer holds no ":", and nothing is stored.
    static void ParseFunnel(const std::string& response);
    // The value of the last stored pair with that name; "null" when there is none.
    static std::string GetValue(const std::string& varName);
    // Writes the store as JSON, replacing the file atomically (temp file, flush, rename), so a
    // crash leaves either the old or the new store. Throws std::runtime_error naming the file.
    static void SaveFunnel();
    // Reads the file when it exists, else starts empty. A file that cannot be read is logged as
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
    static inline Funnel _FunnelData;
};

}  // namespace quill
