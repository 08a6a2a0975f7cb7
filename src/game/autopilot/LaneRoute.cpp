#include "game/autopilot/LaneRoute.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <unordered_map>

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "game/autopilot/DrivePilot.h"
#include "packages/traffic/TrafficWaypoint.h"

namespace quill {
namespace {

float Ground(const Vector3& a, const Vector3& b) {
    Vector3 d = b - a;
    d.y = 0;
    return d.magnitude();
}

// Nothing built stands on the straight line between the two points (moving things do not
// count: they move on).
bool Open(const Vector3& a, const Vector3& b) {
    Vector3 from = a, to = b;
    from.y = to.y = std::max(a.y, b.y) + 1.0f;
    const Vector3 d = to - from;
    const float length = d.magnitude();
    if (length < 0.5f) return true;
    // One world update for all the rays below, not one each.
    Physics::SyncTransforms();
    Physics::QueryScope solidOnly(false, false);
    RaycastHit hit;
    bool blocked = false;
    Vector3 at = from;
    float left = length;
    const Vector3 dir = d * (1.0f / length);
    // Walk past moving bodies to the first fixed obstacle, if any.
    while (left > 0 && Physics::Raycast(at, dir, hit, left)) {
        Collider* c = Physics::ColliderOf(hit);
        if (!c || !c->attachedRigidbody()) {
            blocked = true;
            break;
        }
        const float step = hit.distance + 0.05f;
        at = at + dir * step;
        left -= step;
    }
    return !blocked;
}

}  // namespace

std::vector<Vector3> LaneRoute::Plan(const Vector3& from, const Vector3& forward,
                                     const Vector3& goal) {
    const std::vector<TrafficWaypoint*>& all = TrafficWaypoint::All();
    if (all.empty()) return {goal};
    const int n = int(all.size());
    std::unordered_map<const TrafficWaypoint*, int> index;
    for (int i = 0; i < n; ++i) index[all[i]] = i;

    // Every lane point near the start is a way in, costing the drive to it (a point behind
    // costs extra for the turn); every point near the goal a way out, costing the drive on.
    constexpr float kReach = 150;  // across a lot
    constexpr float kInf = std::numeric_limits<float>::max();
    std::vector<float> dist(n, kInf);
    std::vector<int> prev(n, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    float nearestIn = kInf, nearestOut = kInf;
    int nearestInAt = 0;
    for (int i = 0; i < n; ++i) {
        const Vector3 p = all[i]->position();
        const float d = Ground(from, p);
        nearestOut = std::min(nearestOut, Ground(goal, p));
        if (d < nearestIn) nearestIn = d, nearestInAt = i;
        if (d > kReach || !Open(from, p)) continue;
        const float turn = std::fabs(DrivePilot::BearingTo(forward, p - from));
        dist[i] = d + (turn > 100 ? 40.0f : turn / 6.0f);
        open.push({dist[i], i});
    }
    if (Ground(from, goal) <= nearestOut + 1) return {goal};
    if (open.empty()) {
        dist[nearestInAt] = nearestIn;
        open.push({nearestIn, nearestInAt});
    }
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        if (d > dist[i]) continue;
        for (const auto& ref : all[i]->next) {
            const TrafficWaypoint* w = ref.get();
            if (!w) continue;
            auto it = index.find(w);
            if (it == index.end()) continue;
            const float nd = d + Ground(all[i]->position(), w->position());
            if (nd < dist[it->second]) {
                dist[it->second] = nd;
                prev[it->second] = i;
                open.push({nd, it->second});
            }
        }
    }
    int exit = -1;
    float best = kInf;
    for (int i = 0; i < n; ++i) {
        if (dist[i] == kInf) continue;
        const float g = Ground(goal, all[i]->position());
        if (g > std::max(kReach, nearestOut + 1)) continue;
        if (dist[i] + g >= best || !Open(all[i]->position(), goal)) continue;
        if (dist[i] + g < best) best = dist[i] + g, exit = i;
    }
    std::vector<Vector3> route;
    if (exit >= 0) {
        for (int i = exit; i != -1; i = prev[i]) route.push_back(all[i]->position());
        std::reverse(route.begin(), route.end());
    }
    route.push_back(goal);
    for (Vector3& p : route) p.y = goal.y;
    return route;
}

}  // namespace quill
