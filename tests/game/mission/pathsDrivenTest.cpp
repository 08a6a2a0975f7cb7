/*
 * Drives trucks through three checkpoints and compares every place the marker stood with the
 * waypoints, followed by one entry for the hidden marker. Yard builds the scene, ground, marker
 * and controller first, then the truck is created and brought up to speed, and only then does
 * LayRoute put the waypoints ahead of it and start one of the two guidances. From there a loop
 * holds the speed, advances one frame at a time and notes each move of the marker with the count
 * of passes. Much of the state is global, so it is reset both before and after each case.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SceneTicks.h"
#include "SpeedHold.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/GameHandler.h"
#include "game/mission/Graph.h"
#include "game/mission/MissionPath.h"
#include "game/mission/MissionPathFollower.h"
#include "game/mission/NGameController.h"
#include "game/mission/NMissionController.h"
#include "game/mission/Node.h"
#include "game/mission/PathFollower.h"
#include "game/session/GameManager.h"
#include "packages/vehicle/KestroCarController.h"
#include "packages/vehicle/KestroPlayerVehicle.h"

namespace quill::test {
namespace {

// The shipped trucks driven through a route of three checkpoints on a level yard, at a held
// speed, with either guidance: the marker must call at each waypoint once, in order.
enum class Guide { Mission, Graph };

struct DriveCase {
    const char* truck;
    float speed;  // m/s held through the route
    Guide guide;
};
// GoogleTest allows no slash in a case name, so only the part after the last one is kept:
// "AmericanTrucks/AmericanTruck1" at 5 m/s gives "AmericanTruck1At5Mission". The speed is cut to a
// whole number, so two cases that differ only in its fraction would clash.
std::string CaseName(const DriveCase& c) {
    std::string t = c.truck;
    return t.substr(t.find_last_of('/') + 1) + "At" + std::to_string(int(c.speed)) +
           (c.guide == Guide::Mission ? "Mission" : "Graph");
}
void PrintTo(const DriveCase& c, std::ostream* os) {
    *os << CaseName(c);
}

// Used both as the nodes' layer and as the bit in the handler's mask; the two must agree for the
// nodes to be found.
constexpr int kRouteLayer = 9;

class PathsDriven : public ::testing::Test,
                    public SceneTicks,
                    public ::testing::WithParamInterface<DriveCase> {
protected:
    void SetUp() override { Clean(); }
    void TearDown() override { Clean(); }
    // Run from SetUp as well, so a case does not depend on what an earlier test left in these
    // globals.
    static void Clean() {
        World::Get().Reset();
        Resources::Clear();
        Physics::ResetSettings();
        GameManager::Instance() = GameManager();
        KestroPlayerVehicle::Clear();
        NGameController::Instance = nullptr;
    }

    // The gameplay scene for the mission guidance, the older mode's scene for the graph one.
    void Yard(Guide guide) {
        const std::string scene = guide == Guide::Mission ? "GamePlay" : "SampleScene";
        const auto game = ContentLoader::ContentRoot();
        // The process id keeps test processes that run side by side from writing to, or deleting,
        // each other's folder.
        const auto dir =
            std::filesystem::temp_directory_path() / ("paths-driven-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "scenes");
        // An empty scene under the wanted name. The temporary stream closes at the end of this
        // statement, so the file is complete before the scene is loaded.
        std::ofstream(dir / "scenes" / (scene + ".json")) << R"({"objects": []})";
        ContentLoader::SetContentRoot(dir);
        SceneManager::LoadSceneNow(scene);
        ContentLoader::SetContentRoot(game);  // the shipped templates from here on
        std::filesystem::remove_all(dir);
        GameObject* g = GameObject::Create("Ground");
        // Half a metre down with a height of 1 puts the top of the ground at y = 0.
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<BoxCollider>()->SetSize({400, 1, 4000});
        // The marker as the gameplay scene has it: a trigger 8 x 4 x 8 on the ground.
        marker = GameObject::Create("CheckPoint");
        marker->tag = "CheckPoint";
        auto* box = marker->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({8, 4, 8});
        box->SetCenter({0, 2, 0});
        marker->SetActive(false);
        GameObject* go = GameObject::Create("GameController");
        go->SetActive(false);  // only the references the guidance reads
        controller = go->AddComponent<NGameController>();
        NGameController::Instance = controller;
        controller->checkPoint = marker;
        GameObject* holder = GameObject::Create("Mission0");
        holder->SetActive(false);  // its routes only: the mission itself is not under test
        controller->nMissionController = holder->AddComponent<NMissionController>();
        // Only this route gets waypoints; the second one is left empty.
        route = SceneTicks::Child(holder, "ToTrailer")->AddComponent<MissionPath>();
        SceneTicks::Child(holder, "ToDock")->AddComponent<MissionPath>();
        // Far off until the truck is up to speed: the guidance starts with the truck.
        for (int i = 0; i < 3; ++i)
            route->wayPoints.push_back(Place("W" + std::to_string(i), {0, 0, 1e4f}));
    }
    float Speed() const { return truck->GetComponent<Rigidbody>()->velocity().magnitude(); }
    // Three waypoints ahead of the truck, 30 m apart, for the case's guidance.
    void LayRoute(Guide guide) {
        // Measured from where the run-up ended. A truck at z = 12 gets waypoints at 52, 82 and
        // 112, and with a marker 8 m deep that leaves 22 m clear between one stop and the next.
        const float z = truck->transform()->position().z;
        for (int i = 0; i < 3; ++i) waypoints.push_back({0, 0, z + 40 + 30.0f * float(i)});
        if (guide == Guide::Mission) {
            for (size_t i = 0; i < waypoints.size(); ++i)
                route->wayPoints[i]->SetPosition(waypoints[i]);
            auto* follower = truck->GetComponent<MissionPathFollower>();
            EXPECT_EQ(follower->checkPoint.get(), marker) << "taken at its start";
            follower->FirstPath();
            return;
        }
        // Each node connects only to the one after it, so a route from the first to the last has
        // to visit all three.
        auto* graph = GameObject::Create("Graph")->AddComponent<Graph>();
        for (size_t i = 0; i < waypoints.size(); ++i) {
            Transform* t = Place("Node " + std::to_string(i), waypoints[i]);
            t->gameObject()->layer = kRouteLayer;
            t->gameObject()->AddComponent<BoxCollider>()->SetIsTrigger(true);
            Node* n = t->gameObject()->AddComponent<Node>();
            if (!graph->m_Nodes.empty()) graph->m_Nodes.back()->m_Connections.push_back(n);
            graph->m_Nodes.push_back(n);
        }
        marker->transform()->SetPosition({100, 0, 0});  // aside, as the older scene has it
        marker->SetActive(true);
        GameObject* h = GameObject::Create("GameHandler");
        // Held inactive while the mask is set, so the handler does not become active without it.
        h->SetActive(false);
        auto* handler = h->AddComponent<GameHandler>();
        handler->ignoreLayerMask = 1 << kRouteLayer;
        h->SetActive(true);
        // Put on the truck as the older mode's start does; it starts at the nearest node.
        auto* follower = truck->AddComponent<PathFollower>();
        // Set before another frame runs, so the follower has its destination by the time it is
        // first updated.
        follower->m_End = graph->m_Nodes.back();
        truck->transform()->SetPosition(truck->transform()->position());
    }
    static Transform* Place(const std::string& name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->transform();
    }
    // Each guidance keeps its own counter. For the graph guidance this may be called only after
    // LayRoute, which is what adds the PathFollower.
    int Passes(Guide guide) const {
        return guide == Guide::Mission ? truck->GetComponent<MissionPathFollower>()->visitedNode
                                       : truck->GetComponent<PathFollower>()->visitedCheckPoints;
    }

    GameObject* marker = nullptr;
    GameObject* truck = nullptr;
    NGameController* controller = nullptr;
    MissionPath* route = nullptr;
    std::vector<Vector3> waypoints;
};

TEST_P(PathsDriven, EachCheckpointCountsOncePerPass) {
    const DriveCase& c = GetParam();
    Yard(c.guide);
    truck = Instantiate(Resources::Load(c.truck), {0, 0, 0}, Quaternion::identity());
    // The speed has to be held anew each frame. At 25 m/s the run-up ends above 24, and the case
    // stops here if that is not reached in time.
    ASSERT_TRUE(RunUntil(
        [&] {
            HoldSpeed(truck, c.speed);
            return Speed() > c.speed * 0.96f;
        },
        60))
        << "the truck reaches " << c.speed << " m/s";
    LayRoute(c.guide);
    // Where the marker stands each time it moves, and the count after each move.
    std::vector<Vector3> calls;
    // Filled together with calls, so index i in both means the same stop.
    std::vector<int> counts;
    // Called after every frame, but adds an entry only when the marker has moved more than 1 cm. A
    // hidden marker is noted as y = -1, which cannot be mistaken for a waypoint because those lie
    // at y = 0. A marker that jumped back or skipped ahead would show up as an extra, missing or
    // wrong stop.
    auto note = [&] {
        const Vector3 at =
            marker->activeSelf() ? marker->transform()->position() : Vector3{0, -1, 0};  // hidden
        if (calls.empty() || (calls.back() - at).magnitude() > 0.01f) {
            calls.push_back(at);
            counts.push_back(Passes(c.guide));
        }
    };
    // The last waypoint is 100 m from the start of the route, so the drive covers 120 m: about 24
    // s at 5 m/s, well within the 60 s limit. The extra 20 m let the truck pass the last marker
    // completely.
    const float end = waypoints.back().z + 20;
    float slowest = 1e9f;
    const double timeout = Time::time + 60;
    while (truck->transform()->position().z < end && Time::time < timeout) {
        HoldSpeed(truck, c.speed);
        Frames(1);
        note();
        slowest = std::min(slowest, Speed());
    }
    // Without this a truck that was braked or caught on something could still collect the stops at
    // a lower speed than the case names; at 25 m/s it must stay above 22.5.
    EXPECT_GT(slowest, c.speed * 0.9f) << "m/s through the route";
    std::vector<Vector3> want = waypoints;
    want.push_back({0, -1, 0});
    // Stops the test on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(calls.size(), want.size()) << "the marker's stops";
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_LT((calls[i] - want[i]).magnitude(), 0.01f) << "stop " << i;
        // The marker stands at stop 0 with nothing passed and is hidden, as stop 3, after the
        // third pass. A checkpoint counted twice would put the count ahead of its stop.
        EXPECT_EQ(counts[i], int(i)) << "passes counted at stop " << i;
    }
}

// Three trucks at three speeds with the mission guidance and one truck at two speeds with the
// graph: 9 + 2 = 11 cases.
std::vector<DriveCase> Cases() {
    std::vector<DriveCase> out;
    for (const char* t : {"AmericanTrucks/AmericanTruck1", "AmericanTrucks/AmericanTruck2",
                          "AmericanTrucks/AmericanTruck3"})
        for (float v : {5.0f, 15.0f, 25.0f}) out.push_back({t, v, Guide::Mission});
    for (float v : {5.0f, 25.0f}) out.push_back({"AmericanTrucks/AmericanTruck1", v, Guide::Graph});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Trucks, PathsDriven, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return CaseName(info.param); });

}  // namespace
}  // namespace quill::test
