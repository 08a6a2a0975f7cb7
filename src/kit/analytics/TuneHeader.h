#pragma once
#include <string>

namespace quill {

// The tune request's header record, kept with the service; no request sends it.
struct TuneHeader {
    std::string bundle_id;
    std::string user_id;
    std::string idfa;
    std::string questions;
};

}  // namespace quill
