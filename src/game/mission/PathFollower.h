#pragma once
#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/mission/PathF.h"
#include "game/mission/StepOnce.h"

namespace quill {

class GameHandler;
class Graph;
class LineRenderer;
class Node;

// Checkpoint guidance of the older trailer-delivery mode, on the truck: at start the graph
// node nearest the truck (a collider on GameHandler's ignore layers within 100 units) is the
// start, the shortest route to `m_End` is planned, and the checkpoint marker is walked along
// that route's node positions as the truck drives through it.
class PathFollower : public Behaviour {
public:
    static constexpr float kSearchRadius = 100;
    static constexpr float kNearEnough = 1000;

    Ref<Graph> m_Graph;
    Ref<Node> m_Start;
    Ref<Node> m_End;
    float m_Speed = 0.01f;
    PathF m_Path;
    Ref<Node> m_Current;
    Ref<LineRenderer> lineRenderer;
    Ref<GameObject> checkPoint;
    Ref<Transform> newCheckPointPosition;
    int32_t ignoreMask = 0;
    int32_t visitedCheckPoints = 0;
    Ref<GameHandler> gameHandler;

    void Start() override;
    void OnTriggerEnter(Collider* other) override;

private:
    StepOnce pass_;
};

}  // namespace quill
