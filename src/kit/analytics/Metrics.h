#pragma once
#include <string>

namespace quill {

// One event of a tracking record. All texts, as the endpoint reads them.
struct Metrics {
    std::string evt;    // event name
    std::string value;  // event value text
    std::string ts;     // Unix seconds when it was sent, decimal
};

}  // namespace quill
