#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/GameObject.h"

namespace quill {
class KestroCarController;
class Rigidbody;
class WheelCollider;
}  // namespace quill

namespace quill::test {

// Vehicles built in code for the driving tests, as content would build them: a Rigidbody and
// chassis box on the root, a COM marker, and one child per wheel with a WheelCollider, a
// KestroWheelCollider and a wheel model child.
class VehicleRig {
public:
    struct Built {
        GameObject* root = nullptr;
        KestroCarController* controller = nullptr;
        Rigidbody* body = nullptr;
        std::vector<WheelCollider*> wheels;
        std::vector<GameObject*> models;
    };
    struct Hitched {
        Built truck;
        GameObject* trailer = nullptr;
        Rigidbody* trailerBody = nullptr;
        std::vector<WheelCollider*> trailerWheels;
    };

    // A flat box whose top is at y = 0, `size` metres across.
    static GameObject* Ground(float size = 2000);
    // A 1350 kg rear-driven car standing on the ground at `position`, facing `heading` degrees.
    static Built Car(const std::string& name, const Vector3& position, float heading = 0);
    // A 7 t three-axle tractor and, coupled to its hitch by a joint and made its child, a 5 t
    // two-axle semi-trailer.
    static Hitched TruckWithTrailer(const Vector3& position, float heading = 0);

private:
    static WheelCollider* AddWheel(Built& v, const std::string& name, const Vector3& at,
                                   float radius, float travel, float spring, float damper,
                                   bool power, bool steer, bool handbrake);
};

}  // namespace quill::test
