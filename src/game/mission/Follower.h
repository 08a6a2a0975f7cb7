#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/script/Routine.h"
#include "game/mission/PathF.h"

namespace quill {

class Graph;
class Node;

// Glides its object along the shortest route between two nodes of a graph: a fixed distance
// per frame (not per second, so it is as fast at any frame rate as the scenes were tuned at),
// node by node.
class Follower : public Behaviour {
public:
    Ref<Graph> m_Graph;
    Ref<Node> m_Start;
    Ref<Node> m_End;
    float m_Speed = 0.01f;
    PathF m_Path;
    Ref<Node> m_Current;  // the node being approached; none when not moving

    // Restarts the mover on `path`, from its first node.
    void Follow(const PathF& path);
    // Waits at each node of m_Path in turn until the object stands on it.
    Routine FollowPath();

    void Start() override;
    void Update() override;
};

}  // namespace quill
