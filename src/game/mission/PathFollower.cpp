/*
 * Plans a route once at start and then steps a marker along it, one trigger contact at a time.
 * Start collects the scene objects, picks the nearest collider as the first node, puts the marker
 * there and asks the graph for the shortest path. OnTriggerEnter needs that path:
 * `visitedCheckPoints` is the index into its positions, and the marker is hidden when the index
 * runs past the end.
 */
#include "game/mission/PathFollower.h"

#include <stdexcept>
#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/LineRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/GameHandler.h"
#include "game/mission/Graph.h"
#include "game/mission/Node.h"

namespace quill {

void PathFollower::Start() {
    // Only builds the exception; the caller throws it, so each message names this object.
    auto fault = [&](const std::string& what) {
        return std::runtime_error("PathFollower on '" + name() + "': " + what);
    };
    m_Graph = FindObjectOfType<Graph>();
    checkPoint = GameObject::FindWithTag("CheckPoint");
    gameHandler = FindObjectOfType<GameHandler>();
    lineRenderer = GetComponent<LineRenderer>();
    if (!m_Graph) throw fault("no Graph in the scene");
    if (!checkPoint) throw fault("no active object tagged \"CheckPoint\"");
    if (!gameHandler) throw fault("no GameHandler in the scene");

    const Vector3 here = transform()->position();
    const auto near = Physics::OverlapSphere(here, kSearchRadius, gameHandler->ignoreLayerMask);
    Debug::Log("Colliders " + std::to_string(near.size()));
    // The search radius tests the collider's shape while this distance goes to its transform,
    // which can lie farther away, hence a limit well above the radius. On a tie the first collider
    // found stays.
    float best = kNearEnough;
    for (Collider* c : near) {
        const float d = Vector3::Distance(here, c->transform()->position());
        if (d >= best) continue;
        best = d;
        newCheckPointPosition = c->transform();
        Debug::Log(std::to_string(d) + " " + c->gameObject()->name);
    }
    if (!newCheckPointPosition) throw fault("no graph node within 100 units of the truck");
    m_Start = newCheckPointPosition->gameObject()->GetComponent<Node>();
    if (!m_Start) throw fault("'" + newCheckPointPosition->gameObject()->name + "' has no Node");
    checkPoint->transform()->SetPosition(newCheckPointPosition->position());
    m_Path = m_Graph->GetShortestPath(m_Start.get(), m_End.get());
    Debug::Log("Length\t" + std::to_string(m_Path.nodes().size()));
}

void PathFollower::OnTriggerEnter(Collider* other) {
    GameObject* entered = other->gameObject();
    Debug::Log(entered->tag + " " + std::to_string(m_Path.nodes().size()));
    if (!entered->CompareTag("CheckPoint")) return;
    // Asked after the tag test, so a contact with something else does not use up this step's
    // single pass.
    if (!pass_.First()) return;
    visitedCheckPoints += 1;
    // With three positions, the first two passes move the marker to index 1 and 2, and the third
    // hides it. With none, the first pass hides it.
    if (size_t(visitedCheckPoints) < m_Path.nodePositions.size()) {
        if (GameObject* marker = checkPoint.get())
            marker->transform()->SetPosition(m_Path.nodePositions[size_t(visitedCheckPoints)]);
    } else {
        entered->SetActive(false);
    }
}

namespace {
Registration<PathFollower, Behaviour> pathFollowerType("PathFollower", [](auto& t) {
    t.Field("m_Graph", &PathFollower::m_Graph);
    t.Field("m_Start", &PathFollower::m_Start);
    t.Field("m_End", &PathFollower::m_End);
    t.Field("m_Speed", &PathFollower::m_Speed);
    t.Field("m_Current", &PathFollower::m_Current);
    t.Field("lineRenderer", &PathFollower::lineRenderer);
    t.Field("checkPoint", &PathFollower::checkPoint);
    t.Field("newCheckPointPosition", &PathFollower::newCheckPointPosition);
    t.Field("ignoreMask", &PathFollower::ignoreMask);
    t.Field("visitedCheckPoints", &PathFollower::visitedCheckPoints);
    t.Field("gameHandler", &PathFollower::gameHandler);
});
}  // namespace

}  // namespace quill
