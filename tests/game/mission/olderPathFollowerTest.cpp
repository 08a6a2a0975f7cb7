#include "game/mission/Graph.h"
#include "game/mission/Node.h"
#include "game/mission/PathFollower.h"
#include "olderScene.h"

namespace quill::test::older {
namespace {

constexpr int kNodeLayer = 9;

// A chain of graph nodes along +z (each with a trigger on the node layer), the checkpoint
// marker, and the truck carrying PathFollower headed for the last node.
class OlderPathFollower : public OlderScene {
protected:
    void BuildRoute(const std::vector<Vector3>& at, Vector3 truckAt, int nodeLayer = kNodeLayer) {
        graph = GameObject::Create("Graph")->AddComponent<Graph>();
        for (size_t i = 0; i < at.size(); ++i) {
            GameObject* go = Child(graph->gameObject(), "Node " + std::to_string(i));
            go->layer = nodeLayer;
            go->transform()->SetPosition(at[i]);
            auto* box = go->AddComponent<BoxCollider>();
            box->SetIsTrigger(true);
            box->SetSize({1, 1, 1});
            Node* n = go->AddComponent<Node>();
            if (!graph->m_Nodes.empty()) graph->m_Nodes.back()->m_Connections.push_back(n);
            graph->m_Nodes.push_back(n);
        }
        marker = GameObject::Create("CheckPoint");
        marker->tag = "CheckPoint";
        auto* box = marker->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        box->SetSize({6, 4, 2});
        handler->ignoreLayerMask = 1 << kNodeLayer;
        handler->gameObject()->SetActive(true);
        truck = handler->selectedTruck.get();
        truck->transform()->SetPosition(truckAt);
        follower = truck->AddComponent<PathFollower>();
        follower->m_End = graph->m_Nodes.back();
        Frames(2);
    }
    Graph* graph = nullptr;
    GameObject* marker = nullptr;
    GameObject* truck = nullptr;
    PathFollower* follower = nullptr;
};

// The start is the nearest node on the handler's layers within reach of the truck.
TEST_F(OlderPathFollower, StartsFromTheNearestNodeInReach) {
    struct Case {
        Vector3 truck;
        int start;
        size_t length;
    };
    const std::vector<Vector3> chain = {{0, 0, 0}, {0, 0, 40}, {0, 0, 80}, {0, 0, 120}};
    for (const Case& c : {Case{{3, 0, -5}, 0, 4}, Case{{5, 0, 45}, 1, 3}, Case{{0, 0, 90}, 2, 2}}) {
        SCOPED_TRACE("start " + std::to_string(c.start));
        TearDown();
        SetUp();
        BuildRoute(chain, c.truck);
        ASSERT_TRUE(follower->m_Start);
        EXPECT_EQ(follower->m_Start.get(), graph->m_Nodes[size_t(c.start)].get());
        EXPECT_EQ(follower->m_Graph.get(), graph);
        EXPECT_EQ(follower->checkPoint.get(), marker);
        EXPECT_EQ(follower->gameHandler.get(), handler);
        EXPECT_TRUE(Near(marker->transform()->position(), chain[size_t(c.start)]));
        EXPECT_EQ(follower->m_Path.nodes().size(), c.length);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "Length\t" + std::to_string(c.length)),
                  lines.end());
    }
}

// Nodes on other layers are not candidates: with none in reach the truck has no route.
TEST_F(OlderPathFollower, NodesOffTheHandlersLayersAreNotCandidates) {
    BuildRoute({{0, 0, 0}, {0, 0, 40}}, {0, 0, -5}, kNodeLayer + 1);
    EXPECT_FALSE(follower->m_Start);
    EXPECT_TRUE(follower->m_Path.nodes().empty());
}

// Driving through the marker walks it along the route; the last pass hides it.
TEST_F(OlderPathFollower, PassingTheMarkerMovesItAlongTheRoute) {
    const std::vector<Vector3> chain = {{0, 0, 0}, {0, 0, 40}, {0, 0, 80}};
    BuildRoute(chain, {2, 0, -4});
    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE("pass " + std::to_string(pass));
        truck->transform()->SetPosition(marker->transform()->position() + Vector3{0, 0, 1});
        ASSERT_TRUE(RunUntil([&] { return follower->visitedCheckPoints == pass; }, 0.5));
        if (pass < 3) {
            EXPECT_TRUE(Near(marker->transform()->position(), chain[size_t(pass)]));
            EXPECT_TRUE(marker->activeSelf());
        } else {
            EXPECT_FALSE(marker->activeSelf());
        }
        truck->transform()->SetPosition({30, 0, -30});  // out of every trigger
        Frames(3);
    }
}

}  // namespace
}  // namespace quill::test::older
