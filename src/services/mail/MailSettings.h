#pragma once
#include <string>

namespace quill {

// The feedback mail's account and server: the data asset
// content/resources/Social/FeedbackMail.json. The password is never in the asset: it is the
// contents of `mailFromPasswordFile` (absolute, or relative to the content folder; trailing
// white space dropped), read when the asset loads, and it never appears in a message.
struct MailSettings {
    static constexpr const char* kAssetName = "Social/FeedbackMail";

    std::string smtpHost;
    int smtpPort = 587;
    std::string mailFrom;  // the sender account, also the login name
    std::string mailTo;
    std::string mailFromPasswordFile;
    // PEM file of the authorities trusted for the server's certificate (absolute, or relative to
    // the content folder); empty: the system's store.
    std::string caFile;
    int connectTimeoutSeconds = 10;
    int timeoutSeconds = 30;

    std::string mailFromPassword;  // read from mailFromPasswordFile
    std::string source;            // where the values came from, for messages

    // The asset, read on first use (later calls return the same values). Throws ContentError
    // naming the file and every bad field; nothing is kept then.
    static const MailSettings& Load();
    // Replaces what Load returns (tests, tools); Unload forgets it.
    static void Use(MailSettings settings);
    static void Unload();

    // Reads an asset's text; `source` names it in messages. Throws ContentError.
    static MailSettings Parse(const std::string& text, const std::string& source);
};

}  // namespace quill
