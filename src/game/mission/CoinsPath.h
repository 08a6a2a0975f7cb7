#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Routine.h"

namespace quill {

class Transform;

// Lays out a challenge's collectible coins a second after it becomes active: one clone of
// `coin` per spawn point, under the challenge's data holder, so they go when the challenge's
// spawned objects are cleared.
class CoinsPath : public Behaviour {
public:
    Ref<GameObject> coin;  // template
    std::vector<Ref<Transform>> coinSpawnPoints;
    // The challenge's NChallengeControl: the component on that object with a `dataHolder`
    // field (found by field, so a reference to any component of the holder will do).
    Ref<Component> nChallenge;

    Routine InitCoins();

    void OnEnable() override;

private:
    Transform* DataHolder() const;
};

}  // namespace quill
