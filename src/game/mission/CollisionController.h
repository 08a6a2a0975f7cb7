#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/mission/StepOnce.h"

namespace quill {

class Rigidbody;

// On the player's vehicle: hits wear down NGameController.vehicleHealth (32-bit, 1 = full,
// shown by its healthBar) and zero health opens the repair dialog. A pedestrian ("Pedestrain")
// costs 0.2 at any speed, a female pedestrian ("FemalePedestrain") 0.2 and a traffic car
// ("TrafficCar") 0.3 only above 10 m/s, the speed they met with (the contact's relative
// velocity, from before it was resolved); a hit pedestrian is moved far out of play. Each hit is
// subtracted on its own in single precision, so five pedestrian hits leave about 3e-8 and the
// sixth opens the dialog, while the fourth traffic hit does.
class CollisionController : public Behaviour {
public:
    static constexpr float kPedestrianDamage = 0.2f;
    static constexpr float kTrafficDamage = 0.3f;
    static constexpr float kHarmfulSpeed = 10;  // m/s, strictly above

    Ref<Rigidbody> truckRigidBody;

    void Start() override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    // Subtracts, shows it on the bar and opens the repair dialog at zero.
    void Damage(float amount);
    void IsHealthZero();

    StepOnce hits_;
};

}  // namespace quill
