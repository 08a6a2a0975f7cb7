#pragma once
#include <string>

namespace quill {

// Where the attribution service says this install came from.
struct AdjustAttribution {
    std::string trackerToken;
    std::string trackerName;
    std::string network;
    std::string campaign;
    std::string adgroup;
    std::string creative;
    std::string adid;
};

}  // namespace quill
