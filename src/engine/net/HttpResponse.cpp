/*
 * Turns the outcome of a request into short text for logs, where a failure takes precedence over
 * the status.
 */
#include "engine/net/HttpResponse.h"

namespace quill {

const char* ErrorName(HttpError e) {
    switch (e) {
        case HttpError::None:
            return "none";
        case HttpError::Invalid:
            return "invalid";
        case HttpError::Connect:
            return "connect";
        case HttpError::Timeout:
            return "timeout";
        case HttpError::Transport:
            return "transport";
        case HttpError::Cancelled:
            return "cancelled";
    }
    return "?";
}

std::string HttpResponse::Describe() const {
    if (error != HttpError::None) return errorText.empty() ? ErrorName(error) : errorText;
    // Redirects count as not ok too: status 302 without an error gives "HTTP 302".
    if (ok()) return "";
    return "HTTP " + std::to_string(status);
}

}  // namespace quill
