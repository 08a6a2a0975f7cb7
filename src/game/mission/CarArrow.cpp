/*
 * Turns an arrow toward the parking point each frame, following it as it moves, since the
 * transform is kept, not a position.
 */
#include "game/mission/CarArrow.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/CarParkingPoint.h"

namespace quill {

void CarArrow::Start() {
    if (auto* point = FindObjectOfType<CarParkingPoint>()) target = point->transform();
}

void CarArrow::Update() {
    // Without a target the arrow keeps its last heading.
    if (Transform* t = target.get()) transform()->LookAt(t->position());
}

namespace {
Registration<CarArrow, Behaviour> carArrowType("CarArrow", [](auto& t) {
    t.Field("target", &CarArrow::target);
    t.Field("pos", &CarArrow::pos);
});
}  // namespace

}  // namespace quill
