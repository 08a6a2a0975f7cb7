/*
 * Turns collisions of the player's vehicle into lost health. OnCollisionEnter drops repeated
 * reports, sorts the hit by the other object's tag and speed, and subtracts its cost. Health, bar
 * and repair dialog all belong to NGameController, so this component keeps only the hit filter and
 * a body reference.
 */
#include "game/mission/CollisionController.h"

#include <charconv>
#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "game/mission/NGameController.h"
#include "packages/minimap/Minimap.h"

namespace quill {

namespace {
// Hit pedestrians are moved here rather than destroyed, so their objects remain valid.
const Vector3 kOutOfPlay{50000, 50000, 50000};

// Without a precision, to_chars writes the fewest digits that read back as the same float: 1 -
// 0.3f gives "0.7". Such text fits easily in 32 characters.
std::string Shortest(float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
}  // namespace

void CollisionController::Start() {
    // In a scene of any other name health is not reset, the body reference is not filled and the
    // minimap is not told to follow.
    if (SceneManager::GetActiveScene().name != "GamePlay") return;
    NGameController* game = NGameController::Instance.get();
    if (game) {
        game->vehicleHealth = 1;
        if (Image* bar = game->healthBar.get()) bar->SetFillAmount(1);
    }
    truckRigidBody = GetComponent<Rigidbody>();
    if (Minimap* map = Minimap::GetCurrent()) map->Follow(gameObject());
}

void CollisionController::OnCollisionEnter(const Collision& collision) {
    GameObject* other = collision.gameObject.get();
    NGameController* game = NGameController::Instance.get();
    // Damage and IsHealthZero use the controller without a check of their own and rely on this
    // one.
    if (!other || !game) return;
    // Each of the vehicle's colliders reports the same hit.
    if (!hits_.First(other->GetInstanceID())) return;
    // The speed the two met with: by the time the call comes the contact has been resolved,
    // and a car stopped dead by a parked one moves at almost nothing.
    const float speed = collision.relativeVelocity.magnitude();
    if (other->CompareTag("Pedestrain")) {
        Debug::Log("Male");
        World::Guard("PlayPedestrainVoices", [game] { game->PlayPedestrainVoices("Male"); });
        Damage(kPedestrianDamage);
        other->transform()->SetPosition(kOutOfPlay);
    } else if (other->CompareTag("FemalePedestrain") && speed > kHarmfulSpeed) {
        World::Guard("PlayPedestrainVoices", [game] { game->PlayPedestrainVoices("Female"); });
        Damage(kPedestrianDamage);
        other->transform()->SetPosition(kOutOfPlay);
    } else if (other->CompareTag("TrafficCar") && speed > kHarmfulSpeed) {
        // The same steps as Damage, with the new health logged before the bar is set. From full
        // health, hits leave about 0.7, 0.4 and 0.1, and the fourth goes below zero. The car
        // itself is not moved away.
        Debug::Log("Collider with Traffic Car");
        game->vehicleHealth -= kTrafficDamage;
        Debug::Log(Shortest(game->vehicleHealth));
        if (Image* bar = game->healthBar.get()) bar->SetFillAmount(game->vehicleHealth);
        IsHealthZero();
    }
}

void CollisionController::Damage(float amount) {
    NGameController* game = NGameController::Instance.get();
    game->vehicleHealth -= amount;
    if (Image* bar = game->healthBar.get()) bar->SetFillAmount(game->vehicleHealth);
    IsHealthZero();
}

// Health is not clamped and may be negative. The test runs after each damaging hit, so while
// health stays at or below zero the next such hit activates the dialog again.
void CollisionController::IsHealthZero() {
    NGameController* game = NGameController::Instance.get();
    if (game->vehicleHealth > 0) return;
    if (GameObject* dialog = game->repairDialog.get()) dialog->SetActive(true);
}

namespace {
Registration<CollisionController, Behaviour> collisionControllerType(
    "CollisionController",
    [](auto& t) { t.Field("truckRigidBody", &CollisionController::truckRigidBody); });
}  // namespace

}  // namespace quill
