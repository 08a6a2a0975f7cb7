#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace quill {

// A waypoint of a Graph. Its connections are directed: the nodes one can go to from here.
class Node : public Behaviour {
public:
    std::vector<Ref<Node>> m_Connections;

    const std::vector<Ref<Node>>& connections() const { return m_Connections; }
    // The connection at `index`; null when it has been destroyed. Throws out of range.
    Node* operator[](int index) const;

    // Drops repeated connections, keeping the first of each. Runs whenever the list is set
    // from content or the runner, so a doubled link never weighs twice.
    void OnValidate();
};

}  // namespace quill
