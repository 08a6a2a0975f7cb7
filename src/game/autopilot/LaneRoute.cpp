#include "game/autopilot/LaneRoute.h"

#include <algorithm>
#include <limits>
#include <queue>
#include <unordered_map>

#include "game/autopilot/DrivePilot.h"
#include "packages/traffic/TrafficWaypoint.h"

namespace quill {
namespace {

float Ground(const Vector3& a, const Vector3& b) {
    Vector3 d = b - a;
    d.y = 0;
    return d.magnitude();
}

}  // namespace

std::vector<Vector3> LaneRoute::Plan(const Vector3& from, const Vector3& forward,
                                     const Vector3& goal) {
    const std::vector<TrafficWaypoint*>& all = TrafficWaypoint::All();
    if (all.empty()) return {goal};
    std::unordered_map<const TrafficWaypoint*, int> index;
    for (int i = 0; i < int(all.size()); ++i) index[all[i]] = i;

    // Entry: prefer points ahead, a point behind costs as much as the turn it needs.
    int entry = -1, exit = -1;
    float bestEntry = std::numeric_limits<float>::max();
    float bestExit = bestEntry;
    for (int i = 0; i < int(all.size()); ++i) {
        const Vector3 p = all[i]->position();
        const float d = Ground(from, p);
        const float behind = std::fabs(DrivePilot::BearingTo(forward, p - from)) > 100 ? 30 : 0;
        if (d + behind < bestEntry) bestEntry = d + behind, entry = i;
        const float g = Ground(goal, p);
        if (g < bestExit) bestExit = g, exit = i;
    }
    if (Ground(from, goal) <= bestExit + 1) return {goal};

    // Dijkstra over the lane links.
    const int n = int(all.size());
    std::vector<float> dist(n, std::numeric_limits<float>::max());
    std::vector<int> prev(n, -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    dist[entry] = 0;
    open.push({0, entry});
    while (!open.empty()) {
        auto [d, i] = open.top();
        open.pop();
        if (d > dist[i]) continue;
        if (i == exit) break;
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
    std::vector<Vector3> route;
    if (dist[exit] == std::numeric_limits<float>::max()) {
        // No lane path: head for the lane point nearest the goal and on.
        route = {all[entry]->position(), all[exit]->position()};
    } else {
        for (int i = exit; i != -1; i = prev[i]) route.push_back(all[i]->position());
        std::reverse(route.begin(), route.end());
    }
    route.push_back(goal);
    for (Vector3& p : route) p.y = goal.y;
    return route;
}

}  // namespace quill
