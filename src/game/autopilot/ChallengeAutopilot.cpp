#include "game/autopilot/ChallengeAutopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <queue>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "game/mission/NChallengeControl.h"
#include "game/mission/NGameController.h"
#include "game/mission/RespawnCar.h"
#include "game/session/NChallengeDialog.h"
#include "packages/vehicle/KestroCarController.h"

namespace quill {
namespace {

constexpr float kDt = 1.0f / 60;
constexpr float kCell = 1.0f;     // metres per cell of the lot map
constexpr float kMargin = 14.0f;  // map room around the car and the bay
constexpr float kRunUp = 9.0f;    // straight drive into the bay
// Seconds standing short of the bay before the car is respawned and the drive planned again.
constexpr float kStuckSeconds = 8.0f;

bool Active(const Ref<GameObject>& go) {
    return go.get() && go->activeInHierarchy();
}

Vector3 Flat(Vector3 v) {
    v.y = 0;
    return v;
}

// Which cells of a square map around the car and the bay a car of this half-width can stand
// in: solid scenery (props, the cars already parked, kerbs) blocks; the ground, triggers and
// the car itself do not.
class LotMap {
public:
    LotMap(const Vector3& a, const Vector3& b, float clearance, const Rigidbody* own)
        : clearance_(clearance), own_(own) {
        x0_ = std::min(a.x, b.x) - kMargin;
        z0_ = std::min(a.z, b.z) - kMargin;
        w_ = int(std::ceil((std::max(a.x, b.x) + kMargin - x0_) / kCell)) + 1;
        h_ = int(std::ceil((std::max(a.z, b.z) + kMargin - z0_) / kCell)) + 1;
        free_.assign(size_t(w_ * h_), -1);
    }

    int Index(const Vector3& p) const {
        const int i = int(std::lround((p.x - x0_) / kCell));
        const int j = int(std::lround((p.z - z0_) / kCell));
        if (i < 0 || j < 0 || i >= w_ || j >= h_) return -1;
        return j * w_ + i;
    }
    Vector3 At(int index) const {
        return {x0_ + float(index % w_) * kCell, 0, z0_ + float(index / w_) * kCell};
    }

    bool Free(int index) {
        if (index < 0) return false;
        signed char& f = free_[size_t(index)];
        if (f < 0) f = Clear(At(index), clearance_) ? 1 : 0;
        return f == 1;
    }
    bool Clear(const Vector3& p, float radius) const {
        // Raised so the sphere keeps off the ground but still meets a kerb.
        const float lift = radius + 0.15f;
        for (Collider* c : Physics::OverlapSphere(p + Vector3::up() * lift, radius)) {
            if (c->isTrigger()) continue;
            const Rigidbody* body = c->attachedRigidbody();
            if (body && body == own_) continue;
            return false;
        }
        return true;
    }

    // Cell centres from `from` to `to` round what blocks, or empty when there is no way.
    std::vector<Vector3> Path(const Vector3& from, const Vector3& to) {
        const int start = Index(from), goal = Index(to);
        if (start < 0 || goal < 0) return {};
        std::vector<float> cost(free_.size(), 1e9f);
        std::vector<int> prev(free_.size(), -1);
        using Item = std::pair<float, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
        auto guess = [&](int i) { return (At(i) - At(goal)).magnitude(); };
        cost[size_t(start)] = 0;
        open.push({guess(start), start});
        while (!open.empty()) {
            const int i = open.top().second;
            open.pop();
            if (i == goal) break;
            const int x = i % w_, z = i / w_;
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    if (!dx && !dz) continue;
                    const int nx = x + dx, nz = z + dz;
                    if (nx < 0 || nz < 0 || nx >= w_ || nz >= h_) continue;
                    const int n = nz * w_ + nx;
                    // The start cell may touch something: the car is already there.
                    if (n != goal && !Free(n)) continue;
                    const float c = cost[size_t(i)] + kCell * ((dx && dz) ? 1.414f : 1.0f);
                    if (c >= cost[size_t(n)]) continue;
                    cost[size_t(n)] = c;
                    prev[size_t(n)] = i;
                    open.push({c + guess(n), n});
                }
        }
        if (prev[size_t(goal)] < 0 && goal != start) return {};
        std::vector<Vector3> path;
        for (int i = goal; i >= 0; i = prev[size_t(i)]) path.push_back(At(i));
        std::reverse(path.begin(), path.end());
        return path;
    }

private:
    float clearance_;
    const Rigidbody* own_;
    float x0_ = 0, z0_ = 0;
    int w_ = 0, h_ = 0;
    std::vector<signed char> free_;
};

// Half the width of the car's body, from its collider.
float HalfWidth(const GameObject& car) {
    if (auto* box = car.GetComponentInChildren<BoxCollider>()) return box->size().x / 2;
    return 1.0f;
}

}  // namespace

std::string ChallengeAutopilot::status() const {
    std::string s = phase_;
    if (GameObject* car = car_.get()) {
        const Vector3 p = car->transform()->position();
        char b[160];
        std::snprintf(b, sizeof b, ", %s at (%.1f, %.1f, %.1f)", car->name.c_str(), p.x, p.y, p.z);
        s += b;
        if (auto* kit = car->GetComponent<KestroCarController>()) {
            const KestroInputs& in = kit->inputs();
            std::snprintf(b, sizeof b, " %.0f km/h (gas %.2f brake %.2f steer %.2f)",
                          kit->forwardSpeed(), in.gas, in.brake, in.steer);
            s += b;
        }
    }
    if (hasLeg_) {
        char b[96];
        std::snprintf(b, sizeof b, ", heading for (%.1f, %.1f, %.1f)", goal_.x, goal_.y, goal_.z);
        s += b;
    }
    if (respawns_) s += ", respawned " + std::to_string(respawns_) + "x";
    return s;
}

void ChallengeAutopilot::Reset() {
    Release();
    *this = ChallengeAutopilot();
}

void ChallengeAutopilot::Release() {
    if (GameObject* car = car_.get())
        if (auto* kit = car->GetComponent<KestroCarController>()) kit->ClearScriptedInput();
    hasLeg_ = false;
}

void ChallengeAutopilot::Plan(GameObject& car, const Vector3& bay, const Vector3& axis) {
    auto* kit = car.GetComponent<KestroCarController>();
    const float clearance = HalfWidth(car) + 0.3f;
    const Vector3 from = car.transform()->position();
    LotMap map(from, bay, clearance, kit ? kit->rigidbody() : nullptr);
    // In along the bay's length from an open end, or from a side that is open (a bay between
    // two parked cars, a kerb behind it); the end nearest the car first.
    const Vector3 side{axis.z, 0, -axis.x};
    Vector3 best;
    float bestScore = -1e9f;
    const Vector3 towardCar = Flat(from - bay).normalized();
    const Vector3 ways[] = {axis, axis * -1.0f, side, side * -1.0f};
    for (int w = 0; w < 4; ++w) {
        const Vector3 d = ways[w];
        // The run-up is driven straight: only the car's own width has to fit.
        bool clear = true;
        for (float s = 2; s <= kRunUp && clear; s += 1)
            clear = map.Clear(bay + d * s, HalfWidth(car) + 0.1f);
        if (!clear) continue;
        // Lengthwise is the way a bay is meant to be entered.
        const float score = Vector3::Dot(d, towardCar) + (w < 2 ? 0.6f : 0.0f);
        if (score > bestScore) {
            bestScore = score;
            best = d;
        }
    }
    if (bestScore < -1e8f) best = towardCar;  // nothing clear: the nearest way in
    const Vector3 entry = bay + best * kRunUp;
    std::vector<Vector3> path = map.Path(from, entry);
    std::vector<Vector3> route;
    // Every third cell is plenty for the pilot to follow.
    for (size_t i = 3; i + 2 < path.size(); i += 3) route.push_back(path[i]);
    route.push_back(entry);
    route.push_back(bay + best * (kRunUp * 0.5f));
    route.push_back(bay);
    DrivePilot::Options o;
    o.cruiseSpeed = 14;
    o.arriveSpeed = 3;
    o.stopRadius = 0.8f;
    o.waypointRadius = 2.0f;
    o.exactTail = 3;  // the run-up
    drive_ = DrivePilot(std::move(route), o);
    goal_ = bay;
    hasLeg_ = true;
    stillFor_ = 0;
    phase_ = path.empty() ? "parking (no way round found, straight in)" : "parking";
}

void ChallengeAutopilot::Respawn(NChallengeControl& level) {
    (void)level;
    RespawnCar* respawn = FindObjectOfType<RespawnCar>();
    Button* button = respawn ? respawn->GetComponent<Button>() : nullptr;
    if (!button || !button->isActiveAndEnabled()) return;
    Release();
    button->Press();
    ++respawns_;
}

void ChallengeAutopilot::Tick(NGameController& ctrl) {
    auto* level = dynamic_cast<NChallengeControl*>(ctrl.nChallengeControl.get());
    if (!level || !level->isActiveAndEnabled()) {
        Release();
        phase_ = "waiting for a challenge";
        return;
    }
    if (!Active(level->playControls)) {
        // The intro: its dialog offers a skip button after a while (from the second intro on).
        Release();
        phase_ = "watching the intro";
        if (NChallengeDialog* dialog = FindObjectOfType<NChallengeDialog>())
            if (Active(dialog->skipButton))
                if (auto* skip = dialog->skipButton->GetComponent<Button>()) {
                    phase_ = "skipping the intro";
                    skip->Press();
                }
        return;
    }
    GameObject* car = level->tempCar.get();
    auto* kit = car ? car->GetComponent<KestroCarController>() : nullptr;
    GameObject* bay = level->carParkingObj.get();
    if (!kit || !bay || !bay->activeInHierarchy()) {
        Release();
        phase_ = "waiting for the end of the level";
        return;
    }
    if (car_.get() != car) {
        Release();
        car_ = car;
    }
    const Transform* bt = bay->transform();
    if (!hasLeg_ || (Flat(goal_ - bt->position())).magnitude() > 0.5f)
        Plan(*car, bt->position(), Flat(bt->forward()).normalized());
    kit->SetScriptedInput(drive_.Step(DrivePilot::StateOf(*kit), kDt).Clamped());

    // Standing still away from the bay (hung on a prop, tipped over): respawn and start over.
    const bool inBay = Flat(car->transform()->position() - goal_).magnitude() < 2.5f;
    stillFor_ = (std::fabs(kit->forwardSpeed()) < 1 && !inBay) ? stillFor_ + kDt : 0;
    if (stillFor_ > kStuckSeconds) {
        Respawn(*level);
        hasLeg_ = false;
    }
}

}  // namespace quill
