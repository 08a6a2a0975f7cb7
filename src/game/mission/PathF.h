#pragma once
#include <string>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/scene/Ref.h"

namespace quill {

class Node;

// A route found in a Graph: its nodes from start to end and, once baked, their positions and
// the length. A plain value; it holds weak handles to the nodes.
class PathF {
public:
    std::vector<Ref<Node>> m_Nodes;
    std::vector<Vector3> nodePositions;
    float m_Length = 0;

    virtual ~PathF() = default;

    const std::vector<Ref<Node>>& nodes() const { return m_Nodes; }
    float length() const { return m_Length; }

    // Length and positions from the nodes. The length sums every link between two nodes of the
    // path once (from whichever comes first), so a chord between path nodes adds to it.
    virtual void Bake();
    // "Nodes: A, B, C\nLength: 12.5"
    std::string ToString() const;
};

}  // namespace quill
