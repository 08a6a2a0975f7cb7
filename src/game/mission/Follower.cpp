#include "game/mission/Follower.h"

#include "engine/scene/Transform.h"
#include "game/mission/Graph.h"
#include "game/mission/Node.h"

namespace quill {

void Follower::Start() {
    m_Path = m_Graph->GetShortestPath(m_Start.get(), m_End.get());
    Follow(m_Path);
}

void Follower::Follow(const PathF& path) {
    StopCoroutine("FollowPath");
    m_Path = path;
    // An empty path (an unreachable end) leaves the object where it is.
    if (!m_Path.nodes().empty())
        transform()->SetPosition(m_Path.nodes().front()->transform()->position());
    StartCoroutine("FollowPath");
}

Routine Follower::FollowPath() {
    const std::vector<Ref<Node>> nodes = m_Path.nodes();
    for (const Ref<Node>& node : nodes) {
        m_Current = node;
        co_await WaitUntil([this, node] {
            Node* n = node.get();
            // A waypoint destroyed on the way can no longer be reached: go on to the next.
            return !n || transform()->position() == n->transform()->position();
        });
    }
    m_Current = nullptr;
}

void Follower::Update() {
    Node* target = m_Current.get();
    if (!target) return;
    transform()->SetPosition(
        Vector3::MoveTowards(transform()->position(), target->transform()->position(), m_Speed));
}

namespace {
Registration<Follower, Behaviour> followerType("Follower", [](auto& t) {
    t.Field("m_Graph", &Follower::m_Graph);
    t.Field("m_Start", &Follower::m_Start);
    t.Field("m_End", &Follower::m_End);
    t.Field("m_Speed", &Follower::m_Speed);
    t.Field("m_Current", &Follower::m_Current);
    t.Method("FollowPath", &Follower::FollowPath);
});
}  // namespace

}  // namespace quill
