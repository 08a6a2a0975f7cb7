#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/mission/PathF.h"

namespace quill {

class Node;

// A waypoint graph: its nodes in list order, joined by their directed connections, weighted by
// the straight-line distance between them.
class Graph : public Behaviour {
public:
    std::vector<Ref<Node>> m_Nodes;

    const std::vector<Ref<Node>>& nodes() const { return m_Nodes; }

    // Dijkstra from `start` to `end` over this graph's nodes. Ties go to the node that was
    // ahead in the previous ordering (the list order at first), so equal routes always come out
    // the same. An unreachable end gives an empty (baked) path; start == end a one-node path,
    // not baked. Throws std::invalid_argument when either is missing.
    virtual PathF GetShortestPath(Node* start, Node* end);
};

}  // namespace quill
