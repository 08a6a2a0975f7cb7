/*
 * Builds the mail settings from JSON text and keeps one loaded copy for the process. Parse gathers
 * the problems of the fields in one list and throws a single ContentError at the end, so they are
 * reported together; text that is not a JSON object is refused at once. Load parses the asset on
 * first use and caches the result in the slot behind Loaded, which Use overwrites and Unload
 * empties.
 */
#include "services/mail/MailSettings.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "engine/core/JsonError.h"
#include "engine/scene/ContentLoader.h"

namespace quill {

namespace {

using json = nlohmann::json;

std::filesystem::path InContent(const std::string& file) {
    std::filesystem::path p = file;
    return p.is_relative() ? ContentLoader::ContentRoot() / p : p;
}

// An absent field leaves `out` at its default and is no error here. A value of another type is
// recorded and also leaves `out` alone, so Parse can go on to the next field.
void Text(const json& doc, const char* name, std::string& out, std::vector<std::string>& errors) {
    if (!doc.contains(name)) return;
    if (!doc[name].is_string()) {
        errors.push_back(std::string("field \"") + name + "\": expected a text, got " +
                         doc[name].type_name());
        return;
    }
    out = doc[name].get<std::string>();
}

void Int(const json& doc, const char* name, int lo, int hi, int& out,
         std::vector<std::string>& errors) {
    if (!doc.contains(name)) return;
    const json& v = doc[name];
    // The type test comes first because get would throw on a text. The range is compared as long
    // long, before narrowing to int: 70000 for a port is refused, and so is 587.0, which the
    // parser stores as floating point.
    if (!v.is_number_integer() || v.get<long long>() < lo || v.get<long long>() > hi) {
        errors.push_back(std::string("field \"") + name + "\": expected a whole number from " +
                         std::to_string(lo) + " to " + std::to_string(hi) + ", got " + v.dump());
        return;
    }
    out = v.get<int>();
}

void ReadPassword(MailSettings& s, std::vector<std::string>& errors) {
    if (s.mailFromPasswordFile.empty()) {
        errors.push_back("field \"mailFromPasswordFile\": missing (the password is read from it)");
        return;
    }
    // The shipped asset keeps the password in the player's data folder, where a developer puts
    // one; until then the settings load and a mail is refused by the server when it is sent.
    if (s.mailFromPasswordFile.rfind("{data}/", 0) == 0 &&
        !std::filesystem::exists(ContentLoader::SecretPath(s.mailFromPasswordFile)))
        return;
    if (auto text =
            ContentLoader::ReadSecretFile(s.mailFromPasswordFile, "mailFromPasswordFile", errors))
        s.mailFromPassword = std::move(*text);
}

std::unique_ptr<MailSettings>& Loaded() {
    // Allocated once and never freed, so no destructor runs on it at exit; the inner pointer is
    // null until Load or Use fills it.
    static auto* loaded = new std::unique_ptr<MailSettings>;
    return *loaded;
}

}  // namespace

MailSettings MailSettings::Parse(const std::string& text, const std::string& source) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        throw ContentError(source + ": not JSON: " + JsonError::Describe(text, e));
    }
    if (!doc.is_object()) throw ContentError(source + ": expected an object of mail settings");

    static const char* kFields[] = {"smtpHost",
                                    "smtpPort",
                                    "mailFrom",
                                    "mailTo",
                                    "mailFromPasswordFile",
                                    "caFile",
                                    "connectTimeoutSeconds",
                                    "timeoutSeconds"};
    std::vector<std::string> errors;
    for (const auto& [key, value] : doc.items()) {
        bool known = false;
        for (const char* f : kFields) known = known || key == f;
        if (!known) errors.push_back("field \"" + key + "\": unknown");
    }
    MailSettings s;
    s.source = source;
    Text(doc, "smtpHost", s.smtpHost, errors);
    Int(doc, "smtpPort", 1, 65535, s.smtpPort, errors);
    Text(doc, "mailFrom", s.mailFrom, errors);
    Text(doc, "mailTo", s.mailTo, errors);
    Text(doc, "mailFromPasswordFile", s.mailFromPasswordFile, errors);
    Text(doc, "caFile", s.caFile, errors);
    Int(doc, "connectTimeoutSeconds", 1, 600, s.connectTimeoutSeconds, errors);
    Int(doc, "timeoutSeconds", 1, 3600, s.timeoutSeconds, errors);
    if (s.smtpHost.empty()) errors.push_back("field \"smtpHost\": missing or empty");
    // An empty path must stay empty to select the system's store; joined to the content root it
    // would name that folder.
    if (!s.caFile.empty()) s.caFile = InContent(s.caFile).string();
    ReadPassword(s, errors);
    if (!errors.empty()) {
        std::string msg = source + ":";
        for (const auto& e : errors) msg += " " + e + ";";
        msg.pop_back();
        throw ContentError(msg);
    }
    return s;
}

const MailSettings& MailSettings::Load() {
    if (!Loaded()) {
        const std::filesystem::path file =
            ContentLoader::ContentRoot() / "resources" / (std::string(kAssetName) + ".json");
        const std::string name = ContentLoader::DisplayName(file);
        std::ifstream in(file, std::ios::binary);
        if (!in) throw ContentError(name + ": cannot read the mail settings");
        std::stringstream buf;
        buf << in.rdbuf();
        // Parse runs before the assignment, so when it throws the slot stays null and the next
        // call reads the file again.
        Loaded() = std::make_unique<MailSettings>(Parse(buf.str(), name));
    }
    return *Loaded();
}

// Frees the previous settings, so a reference obtained from Load must not be used after this, nor
// after Unload.
void MailSettings::Use(MailSettings settings) {
    Loaded() = std::make_unique<MailSettings>(std::move(settings));
}

void MailSettings::Unload() {
    Loaded().reset();
}

}  // namespace quill
