/*
 * Gives range-checked access to a waypoint's outgoing links and filters repeats out of them
 * whenever the registered property is set.
 */
#include "game/mission/Node.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace quill {

Node* Node::operator[](int index) const {
    // The sign is tested before the cast to size_t, which would turn -1 into a huge index.
    if (index < 0 || index >= int(m_Connections.size()))
        throw std::out_of_range("Node '" + name() + "': no connection " + std::to_string(index) +
                                " of " + std::to_string(m_Connections.size()));
    return m_Connections[size_t(index)].get();
}

void Node::OnValidate() {
    std::vector<Ref<Node>> kept;
    // Compared by id, not by resolved pointer, since destroyed nodes all resolve to null and would
    // look alike. Ids 4, 7, 4 become 4, 7.
    for (const Ref<Node>& c : m_Connections)
        if (std::find_if(kept.begin(), kept.end(),
                         [&](const Ref<Node>& k) { return k.rawId() == c.rawId(); }) == kept.end())
            kept.push_back(c);
    m_Connections = std::move(kept);
}

namespace {
Registration<Node, Behaviour> nodeType("Node", [](auto& t) {
    t.template Property<std::vector<Ref<Node>>>(
        "m_Connections", [](const Node& n) { return n.m_Connections; },
        [](Node& n, const std::vector<Ref<Node>>& v) {
            n.m_Connections = v;
            n.OnValidate();
        });
});
}  // namespace

}  // namespace quill
