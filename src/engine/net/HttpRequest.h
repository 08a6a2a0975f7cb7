#pragma once
#include <chrono>
#include <string>

#include "engine/net/HttpHeaders.h"

namespace quill {

enum class HttpMethod { Get, Post, Put };

inline const char* MethodName(HttpMethod m) {
    switch (m) {
        case HttpMethod::Get:
            return "GET";
        case HttpMethod::Post:
            return "POST";
        case HttpMethod::Put:
            return "PUT";
    }
    return "?";
}

// What the game asks the network for. `headers` override the client's shared defaults by name.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    std::string body;  // sent for POST and PUT
    HttpHeaders headers;
    // Generous defaults for phone networks; a frame never waits on either. 0 = no limit.
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds timeout{30'000};  // whole exchange, connect included
};

}  // namespace quill
