/*
 * Turns the nodes of a route into positions and a total length, and prints the route for logs.
 */
#include "game/mission/PathF.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "game/mission/Node.h"
#include "kit/analytics/NumberText.h"

namespace quill {

namespace {
bool Holds(const std::vector<Node*>& nodes, const Node* n) {
    return std::find(nodes.begin(), nodes.end(), n) != nodes.end();
}
}  // namespace

void PathF::Bake() {
    std::vector<Node*> inPath;
    for (const Ref<Node>& n : m_Nodes) inPath.push_back(n.get());
    // Rebaking gives the same positions, never a second copy of them.
    nodePositions.clear();
    m_Length = 0;
    std::vector<Node*> visited;
    // Each entry must be a live node, as it is dereferenced here; connections may be null and are
    // skipped.
    for (const Ref<Node>& ref : m_Nodes) {
        Node& node = *ref;
        const Vector3 here = node.transform()->position();
        for (const Ref<Node>& c : node.connections()) {
            Node* other = c.get();
            // With A-B 3, B-C 4 and a chord A-C 5, A adds 3 + 5 and B adds 4, giving 12. The links
            // back add nothing, because their targets are already visited.
            if (other && Holds(inPath, other) && !Holds(visited, other))
                m_Length += Vector3::Distance(here, other->transform()->position());
        }
        nodePositions.push_back(here);
        visited.push_back(&node);
    }
}

std::string PathF::ToString() const {
    std::string names;
    for (const Ref<Node>& n : m_Nodes) {
        if (!names.empty()) names += ", ";
        // A destroyed node prints as "null" here.
        names += n.get() ? n->name() : "null";
    }
    return "Nodes: " + names + "\nLength: " + NumberText::Float(m_Length);
}

}  // namespace quill
