#pragma once

namespace quill {

// What a scenario's "ads" says about the simulated network from then on: loads fill (or fail)
// `latency` seconds after they are asked for; a rewarded ad grants its reward (or closes
// without it) once it has played.
struct AdNetworkScript {
    bool fill = true;
    bool reward = true;
    double latency = 0;
    bool operator==(const AdNetworkScript&) const = default;
};

}  // namespace quill
