#pragma once
#include <cstdint>
#include <string>

#include "engine/net/HttpHeaders.h"
#include "engine/net/HttpRequest.h"

namespace quill {

// Why no usable HTTP answer arrived. A 4xx or 5xx answer is not an error here: it arrives with
// its status and body, and `ok()` is false.
enum class HttpError {
    None,
    Invalid,    // refused before sending: bad address, scheme, or plain http to a remote host
    Connect,    // host not found or connection refused
    Timeout,    // connect or total timeout ran out
    Transport,  // TLS failure, broken or truncated answer, answer too large
    Cancelled,  // the client shut down or the request was cancelled
};

const char* ErrorName(HttpError e);

// A finished request as handed to the game on the main thread.
struct HttpResponse {
    uint64_t id = 0;
    HttpMethod method = HttpMethod::Get;
    std::string url;
    long status = 0;  // 0 when no answer arrived
    HttpHeaders headers;
    std::string body;
    HttpError error = HttpError::None;
    std::string errorText;  // what went wrong, for the log; empty when error is None

    // An answer arrived and its status is 2xx.
    bool ok() const { return error == HttpError::None && status >= 200 && status < 300; }
    // One line for a log: "" when ok, else the error text or "HTTP <status>".
    std::string Describe() const;
};

}  // namespace quill
