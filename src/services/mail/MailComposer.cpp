/*
 * Builds the text of a mail from its fields, cleaning the header values and normalising the body's
 * line ends on the way. Compose draws on the other helpers for its headers, except IsPlainAddress,
 * which it does not call: checking an address is a separate step.
 */
#include "services/mail/MailComposer.h"

#include <algorithm>

#include "engine/net/Base64.h"

namespace quill {

std::string MailComposer::HeaderText(const std::string& value) {
    std::string out = value;
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass through, so UTF-8 text survives; the unsigned cast keeps them
        // from comparing as below 0x20. "a\r\nb" becomes "a", two spaces, "b".
        if ((u < 0x20 && c != '\t') || u == 0x7f) c = ' ';
    }
    return out;
}

std::string MailComposer::EncodeSubject(const std::string& subject) {
    const std::string line = HeaderText(subject);
    const bool plain = std::all_of(line.begin(), line.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return (u >= 0x20 && u < 0x7f) || c == '\t';
    });
    if (plain) return line;
    // "é", bytes C3 A9, gives "=?UTF-8?B?w6k=?=".
    return "=?UTF-8?B?" + Base64::Encode(line) + "?=";
}

std::string MailComposer::DateText(std::time_t when) {
    std::tm tm{};
    gmtime_r(&when, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S +0000", &tm);
    return buf;
}

std::string MailComposer::Compose(const MailMessage& message, std::time_t when) {
    std::string out;
    out += "Date: " + DateText(when) + "\r\n";
    out += "From: " + HeaderText(message.from) + "\r\n";
    out += "To: " + HeaderText(message.to) + "\r\n";
    out += "Subject: " + EncodeSubject(message.subject) + "\r\n";
    out += "MIME-Version: 1.0\r\n";
    out += "Content-Type: text/plain; charset=UTF-8\r\n";
    out += "Content-Transfer-Encoding: 8bit\r\n";
    out += "\r\n";
    // "a\r\nb\rc\n" comes out as "a\r\nb\r\nc\r\n"; a last line without an end gets none added.
    for (size_t i = 0; i < message.body.size(); ++i) {
        const char c = message.body[i];
        if (c == '\r') {
            // A CR LF pair stays one line end; a lone CR becomes one.
            out += "\r\n";
            if (i + 1 < message.body.size() && message.body[i + 1] == '\n') ++i;
        } else if (c == '\n') {
            out += "\r\n";
        } else {
            out += c;
        }
    }
    return out;
}

bool MailComposer::IsPlainAddress(const std::string& address) {
    if (address.empty() || std::count(address.begin(), address.end(), '@') != 1) return false;
    if (address.front() == '@' || address.back() == '@') return false;
    // SMTP wraps an envelope address in angle brackets, so neither may occur inside it.
    return std::all_of(address.begin(), address.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u > 0x20 && u < 0x7f && c != '<' && c != '>';
    });
}

}  // namespace quill
