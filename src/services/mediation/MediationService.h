#pragma once
#include <memory>

#include "services/mediation/IMediationService.h"

namespace quill {

class SimulatedAdNetwork;

// The mediation service the game talks to: the simulated ad network unless something else was
// installed (a test double). Made on first use from the settings asset. The registry also owns
// the network's clock: once per frame (World's Input phase) it advances the current simulated
// network by the unscaled frame time. It hands every paid impression of the current service to
// GameAnalytics once that service has subscribed to them, and fills the scenario "ads" slot at
// start-up. Install each service once.
class MediationService {
public:
    // The current service; builds the simulated network on first use (throws ContentError when
    // its settings are bad, and tries again on the next call).
    static IMediationService& Get();
    // Shares the current service (null until Get or Install).
    static std::shared_ptr<IMediationService> Current();
    // Replaces the current service (nullptr: the next Get builds a fresh simulated network).
    static void Install(std::shared_ptr<IMediationService> service);
    static void Reset() { Install(nullptr); }
    // The current service when it is the simulated network, else nullptr.
    static SimulatedAdNetwork* Simulated();
};

}  // namespace quill
