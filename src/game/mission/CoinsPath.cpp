/*
 * Lays a challenge's coins at the listed points a second after the object is enabled. They become
 * children of the challenge's data holder, which MissionCompletedDialog destroys when the
 * challenge is closed, so they need no cleanup here. Missing references throw with the object's
 * name.
 */
#include "game/mission/CoinsPath.h"

#include <stdexcept>
#include <string>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace quill {

void CoinsPath::OnEnable() {
    StartCoroutine(InitCoins());
}

Routine CoinsPath::InitCoins() {
    // Leaves the challenge script time to fill its dataHolder; DataHolder throws if it is still
    // empty.
    co_await WaitForSeconds(1);
    if (!coin) throw std::runtime_error("CoinsPath on '" + name() + "': coin is not set");
    Transform* holder = DataHolder();
    for (size_t i = 0; i < coinSpawnPoints.size(); ++i) {
        Transform* at = coinSpawnPoints[i].get();
        // Points are checked one by one, so a gap at index 2 throws with coins 0 and 1 already
        // placed.
        if (!at)
            throw std::runtime_error("CoinsPath on '" + name() + "': coinSpawnPoints[" +
                                     std::to_string(i) + "] is missing");
        Instantiate(coin.get(), at->position(), at->rotation(), holder);
    }
}

// Searches by field name, so the challenge's type need not be known here. The first live component
// with a dataHolder field decides: if its value is empty, this throws instead of trying the next
// one.
Transform* CoinsPath::DataHolder() const {
    auto fault = [&](const std::string& what) {
        return std::runtime_error("CoinsPath on '" + name() + "': nChallenge " + what);
    };
    Component* given = nChallenge.get();
    if (!given) throw fault("is not set");
    // The challenge script is the component of that object that carries the data holder.
    for (const auto& c : given->gameObject()->components()) {
        if (!c->alive() || !c->type()) continue;
        const FieldInfo* field = c->type()->FindField("dataHolder");
        if (!field) continue;
        Value v = field->get(c.get());
        Object* o = v.kind == Value::Kind::Object ? Object::FindById(v.id) : nullptr;
        if (auto* go = dynamic_cast<GameObject*>(o)) return go->transform();
        if (auto* comp = dynamic_cast<Component*>(o)) return comp->transform();
        throw fault("'" + c->typeName() + "' on '" + given->name() + "' has no dataHolder yet");
    }
    throw fault("object '" + given->name() + "' has no component with a dataHolder");
}

namespace {
Registration<CoinsPath, Behaviour> coinsPathType("CoinsPath", [](auto& t) {
    t.Field("coin", &CoinsPath::coin);
    t.Field("coinSpawnPoints", &CoinsPath::coinSpawnPoints);
    t.Field("nChallenge", &CoinsPath::nChallenge);
    t.Method("InitCoins", &CoinsPath::InitCoins);
});
}  // namespace

}  // namespace quill
