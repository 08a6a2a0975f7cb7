#pragma once
#include <string>

namespace quill {

// One plain-text mail. Header texts may come from a player; the composer keeps them on one line.
struct MailMessage {
    std::string from;
    std::string to;
    std::string subject;
    std::string body;  // lines end in "\n"
};

// Who logs in to the mail server. The password never reaches a log or the journal.
struct MailAccount {
    std::string username;
    std::string password;
};

// How a send ended: `ok`, or why not (one line for the log, never holding the password).
struct MailResult {
    bool ok = false;
    std::string error;
};

}  // namespace quill
