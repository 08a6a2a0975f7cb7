#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Routine.h"

namespace quill {

class Renderer;

// The parking target of a trailer ("Trailer") or helicopter ("Heli"). Its surface texture
// scrolls. The moment one enters, the mission can no longer be lost on time (`winFlag`); when
// it has stayed `parkingTime` seconds (the wait "ParkingTime") the mission is done and the
// mission-complete dialog opens at once, without the end cinematic.
class ParkingPoint : public Behaviour {
public:
    float scrollSpeed = 0.5f;
    Ref<Renderer> rend;
    bool isTrailer = false;
    float parkingTime = 3;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;

    Routine ParkingTime();
};

}  // namespace quill
