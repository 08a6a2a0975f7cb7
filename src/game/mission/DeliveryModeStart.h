#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

class GameHandler;
class Node;

// Starts the older trailer-delivery mode in its scene: nothing else calls
// GameHandler.GetDataFromActiveMission first. The scene's truck is a template instance, which
// takes no components in content, so its checkpoint guidance (PathFollower, heading for
// `pathEnd`) is put on it here, before the first mission loads.
class DeliveryModeStart : public Behaviour {
public:
    Ref<GameHandler> gameHandler;
    Ref<Node> pathEnd;

    void Start() override;
};

}  // namespace quill
