#pragma once
#include <ctime>
#include <string>

#include "services/mail/MailMessage.h"

namespace quill {

// Turns a MailMessage into the text handed to the SMTP server after DATA.
class MailComposer {
public:
    // A header value on one line: every CR and LF (and any other control character but tab)
    // becomes a space, so a typed text can never start a header of its own.
    static std::string HeaderText(const std::string& value);
    // The subject as sent: HeaderText, then an RFC 2047 word ("=?UTF-8?B?...?=") when it holds
    // anything outside printable ASCII.
    static std::string EncodeSubject(const std::string& subject);
    // "Tue, 22 Dec 2026 07:15:00 +0000"
    static std::string DateText(std::time_t when);
    // Date, From, To, Subject, MIME-Version, Content-Type (text/plain, UTF-8),
    // Content-Transfer-Encoding (8bit), a blank line, then the body with CRLF line ends.
    static std::string Compose(const MailMessage& message, std::time_t when);
    // Usable as an envelope address: not empty, one "@", nothing outside printable ASCII, no
    // blank nor "<>".
    static bool IsPlainAddress(const std::string& address);
};

}  // namespace quill
