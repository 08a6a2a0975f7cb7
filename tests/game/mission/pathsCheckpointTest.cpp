/*
 * Checks the marker that guides the truck: which waypoint it stands on, when it moves on and when
 * it hides. Load brings in a small scene from the test content folder, wires a controller to it
 * and finds the follower on the truck; the tests then step the world at 60 frames a second and
 * drive the truck through the marker. Log lines are sorted into infos and problems, so a test can
 * compare the expected messages exactly and notice unexpected ones. The world, content root, game
 * manager and controller instance are global, so SetUp and TearDown both deal with them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "game/mission/LateBinding.h"
#include "game/mission/MissionPath.h"
#include "game/mission/MissionPathFollower.h"
#include "game/mission/NGameController.h"
#include "game/mission/NMissionController.h"
#include "game/session/GameManager.h"

namespace quill::test {
namespace {

// A small scene (pathsContent/scenes): the marker, mission holder "Mission0" with its routes
// ToTrailer (A, B, C) and ToDock (Dock), and the truck with the follower. The controller is
// made here: only the two references the guidance reads.
class PathsCheckpoint : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Physics::ResetSettings();
        GameManager::Instance() = GameManager();
        // Kept before it is replaced, because TearDown hands it back for the tests that follow.
        savedRoot_ = ContentLoader::ContentRoot();
        ContentLoader::SetContentRoot(std::string(QUILL_TEST_DIR) + "/game/mission/pathsContent");
        // Added last, so lines logged by the resets above are not recorded. Whatever is not Info
        // counts as a problem, warnings included.
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            (level == LogLevel::Info ? infos : problems).push_back(line);
        });
    }
    void TearDown() override {
        // Removed before the world is reset, so lines logged by that reset do not reach the
        // fixture's lists.
        Debug::RemoveCapture(capture_);
        World::Get().Reset();
        // The controller it pointed to went with the world, so the next test must not find it
        // here.
        NGameController::Instance = nullptr;
        ContentLoader::SetContentRoot(savedRoot_);
        GameManager::Instance() = GameManager();
    }

    // Runs no frame itself. Tests call Frames afterwards, which lets them change the scene between
    // loading and the follower's first frame.
    void Load(const std::string& scene) {
        SceneManager::LoadSceneNow(scene);
        GameObject* go = GameObject::Create("GameController");
        go->SetActive(false);  // its own start-up (missions, countdown) is not under test
        controller = go->AddComponent<NGameController>();
        // The controller's object stays off, so Instance is set by hand rather than left to its
        // start-up.
        NGameController::Instance = controller;
        controller->checkPoint = Find("CheckPoint");
        GameObject* holder = Find("Mission0");
        controller->nMissionController = holder->AddComponent<NMissionController>();
        truck = Find("Truck")->GetComponent<MissionPathFollower>();
        // A generated clip gives the source something to play, which the isPlaying checks depend
        // on.
        truck->checkPointAudioSource->clip =
            AudioClip::Synth("chime", AudioClip::Wave::Sine, 0.2f, 660);
    }
    // Objects by path, inactive ones included.
    static GameObject* Find(const std::string& path) {
        // A path equal to a root's name returns that root. Otherwise the part before the first
        // slash picks the root and the rest is searched below it: "Mission0/ToTrailer/A" looks for
        // "ToTrailer/A" under "Mission0". If that fails, the loop goes on to the next root.
        for (GameObject* root : World::Get().AllRoots()) {
            if (root->name == path) return root;
            auto slash = path.find('/');
            if (slash != std::string::npos && root->name == path.substr(0, slash))
                if (Transform* t = root->transform()->Find(path.substr(slash + 1)))
                    return t->gameObject();
        }
        // Records a failure without stopping the test, so callers that use the result straight
        // away count on the path existing.
        ADD_FAILURE() << "no object " << path;
        return nullptr;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(1.0 / 60);
    }
    GameObject* marker() const { return controller->checkPoint.get(); }
    // Drives the truck onto the marker and off it again.
    void PassTheMarker() {
        // Three frames on the marker let the physics notice the touch. The three at z = -200 end
        // it, so the next pass is a new entry and not a continued one.
        truck->transform()->SetPosition(marker()->transform()->position());
        Frames(3);
        truck->transform()->SetPosition({0, 0, -200});
        Frames(3);
    }
    Vector3 At(const std::string& path) { return Find(path)->transform()->position(); }

    NGameController* controller = nullptr;
    MissionPathFollower* truck = nullptr;
    std::vector<std::string> infos, problems;

private:
    std::filesystem::path savedRoot_;
    int capture_ = 0;
};

TEST_F(PathsCheckpoint, MarkerWalksTheFirstRouteAndHidesPastItsEnd) {
    // The starting condition for the first route; the flag is expected to be true once that route
    // has been taken.
    GameManager::Instance().isSecondPath = false;
    Load("GamePlay");
    Frames(1);
    EXPECT_EQ(infos, (std::vector<std::string>{"Trans    True", "FirstPath"}));
    EXPECT_TRUE(GameManager::Instance().isSecondPath);
    ASSERT_EQ(truck->checkPoint.get(), marker());
    EXPECT_EQ(truck->missionPath.get(), Find("Mission0/ToTrailer")->GetComponent<MissionPath>());

    struct After {
        int visited;
        const char* markerAt;  // null: hidden
    };
    // Indexed by the number of passes, with row 0 the state before any. The third pass brings the
    // count to 3, the number of waypoints, so no place is left and the marker hides.
    const After steps[] = {{0, "Mission0/ToTrailer/A"},
                           {1, "Mission0/ToTrailer/B"},
                           {2, "Mission0/ToTrailer/C"},
                           {3, nullptr}};
    AudioSource* chime = truck->checkPointAudioSource.get();
    for (size_t pass = 0; pass < std::size(steps); ++pass) {
        SCOPED_TRACE("after " + std::to_string(pass) + " passes");
        if (pass > 0) {
            // Silenced before each pass, so isPlaying afterwards proves that this pass started the
            // sound and not an earlier one.
            chime->Stop();
            PassTheMarker();
            EXPECT_TRUE(chime->isPlaying());
        }
        EXPECT_EQ(truck->visitedNode, steps[pass].visited);
        EXPECT_EQ(marker()->activeSelf(), steps[pass].markerAt != nullptr);
        if (steps[pass].markerAt) {
            EXPECT_EQ(marker()->transform()->position(), At(steps[pass].markerAt));
        }
    }
    EXPECT_TRUE(problems.empty());
}

TEST_F(PathsCheckpoint, CouplingMidwayRestartsAtTheSecondRouteWhoseOnlyWaypointEndsIt) {
    Load("GamePlay");
    Frames(1);
    PassTheMarker();
    ASSERT_EQ(truck->visitedNode, 1);

    // The trailer couples: the connector reaches the follower by name, as it does in the game.
    Component* follower = LateBinding::On(truck->gameObject(), "MissionPathFollower");
    ASSERT_EQ(follower, truck);
    follower->CallMethod("SecondPath");
    EXPECT_TRUE(marker()->activeSelf());
    // The waypoint reached on the first route does not carry over: the count drops from 1 to 0 and
    // the marker moves to the new route's first waypoint.
    EXPECT_EQ(truck->visitedNode, 0);
    EXPECT_EQ(truck->missionPath.get(), Find("Mission0/ToDock")->GetComponent<MissionPath>());
    EXPECT_EQ(marker()->transform()->position(), At("Mission0/ToDock/Dock"));

    PassTheMarker();
    EXPECT_EQ(truck->visitedNode, 1);
    EXPECT_FALSE(marker()->activeSelf());
    EXPECT_TRUE(problems.empty());
}

TEST_F(PathsCheckpoint, OutsideTheGameplaySceneItOnlyLogs) {
    Load("Elsewhere");
    Frames(2);
    // One line after two frames shows that it is logged once and not per frame, and the absence of
    // "FirstPath" shows that no route was begun.
    EXPECT_EQ(infos, (std::vector<std::string>{"Trans    True"}));
    EXPECT_EQ(truck->checkPoint.get(), nullptr);
    EXPECT_FALSE(marker()->activeSelf());
}

TEST_F(PathsCheckpoint, ARouteGoingAwayTakesTheMarkerWithIt) {
    Load("GamePlay");
    Frames(1);
    ASSERT_TRUE(marker()->activeSelf());
    GameObject* route = Find("Mission0/ToTrailer");
    // The holder is inactive here, so show the route alone first, then take it away.
    route->transform()->SetParent(nullptr);
    // Switching off an object already inactive through its parent would change nothing in the
    // hierarchy, so the route has to be live for the next step to mean anything.
    ASSERT_TRUE(route->activeInHierarchy());
    route->SetActive(false);
    // No frame runs in between, so the marker is hidden during the SetActive call itself.
    EXPECT_FALSE(marker()->activeSelf());
}

TEST_F(PathsCheckpoint, AHolderWithoutTheRouteIsReportedNamingIt) {
    Load("GamePlay");
    Find("Mission0/ToDock")->transform()->SetParent(nullptr);
    Frames(1);
    // Drops whatever the first frame logged, so the count below covers the SecondPath call alone.
    problems.clear();
    // Run through Guard, the failure arrives as one logged problem that the test can read, rather
    // than ending the test.
    World::Guard("SecondPath", [&] { truck->SecondPath(); });
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("MissionPathFollower on 'Truck': mission holder 'Mission0' has no "
                               "child 1"),
              std::string::npos)
        << problems[0];
}

}  // namespace
}  // namespace quill::test
