/*
 * Searches a waypoint graph for the shortest route between two nodes. GetShortestPath repeatedly
 * takes the nearest unvisited node and offers its neighbours a shorter distance, noting which node
 * each improvement came from. Once the end is taken, those notes are followed back to the start to
 * build the path. Distances and notes are local to the call, so a search leaves the graph
 * unchanged.
 */
#include "game/mission/Graph.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <unordered_map>

#include "engine/scene/Transform.h"
#include "game/mission/Node.h"

namespace quill {

PathF Graph::GetShortestPath(Node* start, Node* end) {
    if (!start) throw std::invalid_argument("Graph.GetShortestPath: start is missing");
    if (!end) throw std::invalid_argument("Graph.GetShortestPath: end is missing");

    PathF path;
    if (start == end) {
        path.m_Nodes.push_back(start);
        return path;
    }

    const float unreached = std::numeric_limits<float>::max();
    std::vector<Node*> unvisited;
    std::unordered_map<const Node*, float> distance;
    for (const Ref<Node>& n : m_Nodes) {
        Node* node = n.get();
        if (!node) continue;  // a destroyed waypoint is no longer part of the graph
        unvisited.push_back(node);
        distance[node] = unreached;
    }
    std::unordered_map<const Node*, Node*> previous;
    // A start that is not in m_Nodes gets a distance but is never visited, so the path comes out
    // empty.
    distance[start] = 0;

    // A node outside m_Nodes counts as unreached. Reading it with operator[] would insert 0 and
    // make it look like the nearest node.
    auto dist = [&](const Node* n) {
        auto it = distance.find(n);
        return it == distance.end() ? unreached : it->second;
    };

    while (!unvisited.empty()) {
        // Sorted again on each round, because the last visit may have shortened some distances.
        std::stable_sort(unvisited.begin(), unvisited.end(),
                         [&](const Node* a, const Node* b) { return dist(a) < dist(b); });
        Node* current = unvisited.front();
        unvisited.erase(unvisited.begin());

        if (current == end) {
            // Taken without ever being reached: every node left is cut off from the start, and
            // a path of the end alone would claim a route that does not exist.
            if (dist(end) == unreached) break;
            // Walks back from the end, inserting at the front so the path runs forwards. The start
            // has no previous entry, since nothing is shorter than its 0, and that ends the loop.
            for (Node* n = end; n;) {
                path.m_Nodes.insert(path.m_Nodes.begin(), n);
                auto it = previous.find(n);
                n = it == previous.end() ? nullptr : it->second;
            }
            break;
        }

        const Vector3 here = current->transform()->position();
        for (const Ref<Node>& c : current->connections()) {
            Node* next = c.get();
            if (!next) continue;
            // From an unreached node this sum is no smaller than the largest float, so the test
            // below fails and cut-off nodes pass nothing on.
            float alt = dist(current) + Vector3::Distance(here, next->transform()->position());
            // If a direct link of 9 was found first, a detour of 3 + 4 = 7 replaces it. An equal
            // length does not, so the first route found stays.
            if (alt < dist(next)) {
                distance[next] = alt;
                previous[next] = current;
            }
        }
    }

    path.Bake();
    return path;
}

namespace {
Registration<Graph, Behaviour> graphType("Graph",
                                         [](auto& t) { t.Field("m_Nodes", &Graph::m_Nodes); });
}  // namespace

}  // namespace quill
