/*
 * Gives the handler's truck a PathFollower if it has none, then has GameHandler load the active
 * mission.
 */
#include "game/mission/DeliveryModeStart.h"

#include "engine/scene/GameObject.h"
#include "game/mission/GameHandler.h"
#include "game/mission/Node.h"
#include "game/mission/PathFollower.h"

namespace quill {

void DeliveryModeStart::Start() {
    GameHandler* handler = gameHandler.get();
    if (!handler)
        throw NullReferenceException("DeliveryModeStart on '" + name() +
                                     "': gameHandler is not set");
    GameObject* truck = handler->selectedTruck.get();
    // A truck that already has a PathFollower keeps it, along with its own m_End. Without a truck
    // or a pathEnd this step is skipped, and the load below is still called.
    if (truck && pathEnd && !truck->GetComponent<PathFollower>())
        truck->AddComponent<PathFollower>()->m_End = pathEnd;
    handler->GetDataFromActiveMission();
}

namespace {
Registration<DeliveryModeStart, Behaviour> deliveryModeStartType("DeliveryModeStart", [](auto& t) {
    t.Field("gameHandler", &DeliveryModeStart::gameHandler);
    t.Field("pathEnd", &DeliveryModeStart::pathEnd);
});
}  // namespace

}  // namespace quill
