/*
 * Checks a mover that glides along the shortest route between two nodes of a graph. MakeFollower
 * sets the graph, both ends and the speed before any frame runs; the first frame then finds the
 * path and places the mover on its first node. Later frames bring it towards m_Current, which
 * moves on node by node and becomes null at the end. The tests read m_Current after each frame to
 * record which nodes were approached and in what order.
 */
#include <vector>

#include "engine/scene/Transform.h"
#include "game/mission/Follower.h"
#include "pathsScene.h"

namespace quill::test {
namespace {

class PathsFollower : public PathsScene {
protected:
    // A bent line A (0,0,0) - B (1,0,0) - C (1,0,2) and a long way round through D.
    void SetUp() override {
        PathsScene::SetUp();
        // A-B-C is 1 + 2 = 3 long, while A-D-C is about 7.2 + 6.4 = 13.6, so the search has to
        // choose B.
        BuildGraph({{"A", {0, 0, 0}}, {"B", {1, 0, 0}}, {"C", {1, 0, 2}}, {"D", {-4, 0, 6}}},
                   {{"A", "B"}, {"B", "C"}, {"A", "D"}, {"D", "C"}});
    }
    Follower* MakeFollower(const char* start, const char* end, float speed) {
        GameObject* go = GameObject::Create("Mover");
        // Away from every node, so a mover placed on the path can be told from one that was left
        // alone.
        go->transform()->SetPosition({7, 7, 7});
        auto* f = go->AddComponent<Follower>();
        f->m_Graph = graph;
        f->m_Start = nodes.at(start);
        f->m_End = nodes.at(end);
        f->m_Speed = speed;
        return f;
    }
    std::string CurrentName(const Follower* f) const {
        Node* n = f->m_Current.get();
        return n ? n->name() : "(none)";
    }
};

TEST_F(PathsFollower, GlidesAFixedDistancePerFrameThroughEveryNodeOfTheShortestRoute) {
    // 0.25 divides both legs evenly and is exact in binary, so positions can be compared for
    // equality.
    const float speed = 0.25f;
    Follower* f = MakeFollower("A", "C", speed);
    Frames(1);
    ASSERT_EQ(NamesOf(f->m_Path), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(f->transform()->position(), (Vector3{0, 0, 0}));  // placed on the first node

    std::vector<std::string> approached{CurrentName(f)};
    int moving = 0;
    Vector3 last = f->transform()->position();
    // The limit of 200 frames ends the loop even if m_Current never becomes null.
    for (int frame = 0; frame < 200 && f->m_Current.get(); ++frame) {
        Frames(1);
        Vector3 now = f->transform()->position();
        float step = Vector3::Distance(last, now);
        EXPECT_LE(step, speed + 1e-6f) << "frame " << frame;
        // Only frames that change the position count: 1 / 0.25 = 4 from A to B and 2 / 0.25 = 8
        // from B to C, 12 in all.
        if (step > 0) ++moving;
        if (CurrentName(f) != approached.back()) approached.push_back(CurrentName(f));
        last = now;
    }
    EXPECT_EQ(approached, (std::vector<std::string>{"A", "B", "C", "(none)"}));
    EXPECT_EQ(f->transform()->position(), nodes.at("C")->transform()->position());
    // Per frame, not per second: the route's 3 units take 3 / 0.25 moving frames.
    EXPECT_EQ(moving, int(f->m_Path.length() / speed));
    Frames(5);
    EXPECT_EQ(f->transform()->position(), nodes.at("C")->transform()->position());
    EXPECT_TRUE(problems.empty());
}

TEST_F(PathsFollower, OneNodePathPlacesItAndEndsAfterOneFrame) {
    Follower* f = MakeFollower("B", "B", 0.25f);
    Frames(1);
    EXPECT_EQ(f->transform()->position(), nodes.at("B")->transform()->position());
    EXPECT_EQ(CurrentName(f), "B");
    // With no second node to go to, the next frame already ends the path, and the mover keeps its
    // place.
    Frames(1);
    EXPECT_EQ(CurrentName(f), "(none)");
    EXPECT_EQ(f->transform()->position(), nodes.at("B")->transform()->position());
}

TEST_F(PathsFollower, UnreachableEndLeavesItWhereItIs) {
    Follower* f = MakeFollower("C", "A", 0.25f);  // links only lead towards C
    Frames(3);
    EXPECT_TRUE(f->m_Path.nodes().empty());
    EXPECT_EQ(CurrentName(f), "(none)");
    EXPECT_EQ(f->transform()->position(), (Vector3{7, 7, 7}));
    EXPECT_TRUE(problems.empty());
}

TEST_F(PathsFollower, FollowRestartsOnTheNewPathFromItsFirstNode) {
    Follower* f = MakeFollower("A", "C", 0.25f);
    Frames(4);  // on the way to B
    ASSERT_EQ(CurrentName(f), "B");

    PathF back;
    // The graph links D to C but not C to D, so this path runs against the link. Follow takes the
    // nodes in the order given.
    for (const char* n : {"C", "D"}) back.m_Nodes.push_back(nodes.at(n));
    back.Bake();
    f->Follow(back);
    // Checked before another frame runs, so Follow itself moves the mover to the first node.
    EXPECT_EQ(f->transform()->position(), nodes.at("C")->transform()->position());

    std::vector<std::string> approached{CurrentName(f)};
    for (int frame = 0; frame < 200 && f->m_Current.get(); ++frame) {
        Frames(1);
        if (CurrentName(f) != approached.back()) approached.push_back(CurrentName(f));
    }
    EXPECT_EQ(approached, (std::vector<std::string>{"C", "D", "(none)"}));
    EXPECT_EQ(f->transform()->position(), nodes.at("D")->transform()->position());
}

TEST_F(PathsFollower, MissingGraphIsLoggedNamingTheComponent) {
    Follower* f = MakeFollower("A", "C", 0.25f);
    f->m_Graph = nullptr;
    Frames(2);
    // Two frames but one problem, so the error is not repeated each frame.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("Follower"), std::string::npos) << problems[0];
    EXPECT_EQ(f->transform()->position(), (Vector3{7, 7, 7}));
}

}  // namespace
}  // namespace quill::test
