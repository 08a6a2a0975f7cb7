/*
 * Every Set or Clear raises the serial, even when the same vehicle is set again.
 */
#include "packages/vehicle/KestroPlayerVehicle.h"

#include "engine/scene/GameObject.h"

namespace quill {

void KestroPlayerVehicle::Set(GameObject* vehicle) {
    current_ = vehicle;
    ++serial_;
}

void KestroPlayerVehicle::Clear() {
    current_ = nullptr;
    ++serial_;
}

}  // namespace quill
