/*
 * Follows a trailer through coupling, towing and detaching with the real truck and trailer content
 * under simulated physics. The fixture parks a trailer behind a truck, and most tests then reverse
 * the truck until the two join. ExpectCoupled and ExpectUncoupled hold the full state of either
 * side of that change: parent, joint, wheels, marker and camera, with the first also covering the
 * rigidbody. A test that reads coupled state must first assert that the reversing succeeded,
 * because the later checks rest on it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/mission/NMissionController.h"
#include "trailerScene.h"

namespace quill::test::trailer {
namespace {

constexpr const char* kTruck = "AmericanTrucks/AmericanTruck1";
constexpr const char* kFlatbed = "KestroAssets/FlatbedTrailer";

class TrailerCoupling : public TrailerScene {
protected:
    void SetUp() override {
        TrailerScene::SetUp();
        Ground();
        trailerObject = TrailerBehind(kFlatbed, kTruck, 2.5f);
        truck = Spawn(kTruck, {0, 0, 0});
        cam = Camera(truck);
        // A known value: the camera has to come back to it after a detach, and the detach test
        // looks for the same 7.5 in the log.
        cam->distance = 7.5f;
        connector = ConnectorOf(truck);
        // Lets the spawned objects start up before a test changes them or reads their state.
        Frames(2);
    }
    // Everything coupling changes on the trailer, in one place.
    void ExpectCoupled(GameObject* t) const {
        EXPECT_TRUE(Coupled());
        EXPECT_EQ(connector->trailer.get(), t);
        EXPECT_EQ(t->parentObject(), truck);
        EXPECT_TRUE(t->GetComponent<TruckTrailer>()->enabled());
        EXPECT_FALSE(t->GetComponent<MinimapMarker>()->enabled());
        EXPECT_FALSE(t->GetComponent<Rigidbody>()->isKinematic());
        EXPECT_EQ(t->GetComponent<Rigidbody>()->constraints(), int(RigidbodyConstraints::None));
        // The joint is what holds the trailer physically; the parent checked above is just its
        // place in the hierarchy, so both have to agree.
        EXPECT_EQ(t->GetComponent<ConfigurableJoint>()->connectedBody(),
                  truck->GetComponent<Rigidbody>());
        for (KestroWheelCollider* w : TrailerWheels(t)) EXPECT_TRUE(w->enabled());
        EXPECT_FALSE(connector->GetComponent<MeshRenderer>()->enabled());
        EXPECT_FALSE(KingpinOf(t)->GetComponent<MeshRenderer>()->enabled());
        // These distances apply while coupled and differ from the camera's own settings, which
        // ExpectUncoupled compares with.
        EXPECT_EQ(cam->currentDistance(), 13.0f);
        EXPECT_EQ(cam->currentHeight(), 5.0f);
    }
    // Serves for the parked trailer at the start and for one that has been detached. It leaves out
    // two things that a caller must check for itself: whether the body is kinematic, and
    // connector->trailer, which still points at the trailer after a detach.
    void ExpectUncoupled(GameObject* t) const {
        EXPECT_FALSE(Coupled());
        EXPECT_EQ(t->parentObject(), nullptr);
        EXPECT_FALSE(t->GetComponent<TruckTrailer>()->enabled());
        EXPECT_TRUE(t->GetComponent<MinimapMarker>()->enabled());
        EXPECT_EQ(t->GetComponent<ConfigurableJoint>()->connectedBody(), nullptr);
        for (KestroWheelCollider* w : TrailerWheels(t)) EXPECT_FALSE(w->enabled());
        EXPECT_EQ(cam->currentDistance(), cam->distance);
        EXPECT_EQ(cam->currentHeight(), cam->height);
    }

    GameObject* truck = nullptr;
    GameObject* trailerObject = nullptr;
    TrailerConnector* connector = nullptr;
    KestroCamera* cam = nullptr;
};

TEST_F(TrailerCoupling, TheConnectorComingUpResetsTheFlagsAndShowsTheTrailersMarker) {
    EXPECT_TRUE(trailerObject->GetComponent<MinimapMarker>()->enabled());
    // All three values are set to the opposite of what is expected, so the checks can pass only if
    // switching the connector on again resets them.
    GameManager::Instance().isTrailerAttach = true;
    GameManager::Instance().isMissionDone = true;
    trailerObject->GetComponent<MinimapMarker>()->SetEnabled(false);
    // Toggles the connector's own object and not the truck, which limits the restart to the
    // connector and what lies under it.
    connector->gameObject()->SetActive(false);
    connector->gameObject()->SetActive(true);
    EXPECT_FALSE(GameManager::Instance().isTrailerAttach);
    EXPECT_FALSE(GameManager::Instance().isMissionDone);
    EXPECT_TRUE(trailerObject->GetComponent<MinimapMarker>()->enabled());
}

TEST_F(TrailerCoupling, BackingOntoTheTrailerCouplesItAtTheConnector) {
    ExpectUncoupled(trailerObject);
    EXPECT_TRUE(trailerObject->GetComponent<Rigidbody>()->isKinematic()) << "parked";
    ASSERT_TRUE(ReverseUntilCoupled(truck));
    ExpectCoupled(trailerObject);
    // Moved onto the connector at the touch: the kingpin sits on the fifth wheel at once.
    EXPECT_LT(HitchGap(trailerObject), 0.01f);
    // The gap is measured again after two seconds of physics, to show that the joint holds the
    // position and that it was not just placed there.
    Seconds(2);
    EXPECT_LT(HitchGap(trailerObject), 0.01f);
    // The trailer must also stand on its own wheels and not hang from the hitch with some of them
    // in the air.
    for (WheelCollider* w : trailerObject->GetComponentsInChildren<WheelCollider>())
        EXPECT_TRUE(w->isGrounded()) << w->name();
}

// One row for each reason to refuse a trailer, plus one row with no such reason. The flags are
// independent, and a single one is enough to refuse.
struct EntrantCase {
    const char* name;
    bool coupleFirst;  // a first trailer is already coupled
    bool missionDone;  // the trailer parking wait has completed
    bool untagged;     // the second trailer's connector lost its tag
};
void PrintTo(const EntrantCase& c, std::ostream* os) {
    *os << c.name;
}

class TrailerEntrants : public TrailerCoupling,
                        public ::testing::WithParamInterface<EntrantCase> {};

// A second trailer brought onto the truck's connector is left alone unless the truck is free.
TEST_P(TrailerEntrants, ASecondConnectorCouplesOnlyWhenTheTruckIsFree) {
    const EntrantCase& c = GetParam();
    if (c.coupleFirst) {
        ASSERT_TRUE(ReverseUntilCoupled(truck));
    }
    GameManager::Instance().isMissionDone = c.missionDone;
    // Well away from the first, then its kingpin dropped onto the truck's coupling point.
    GameObject* second = Spawn(kFlatbed, {30, 0, 0});
    // Done while the trailer is still far away, so that the tag is already gone when its connector
    // reaches the truck's.
    if (c.untagged) KingpinOf(second)->tag = "Untagged";
    Frames(2);
    // Read after the frames above and after any reversing, since the connector moves with the
    // truck.
    const Vector3 hitch = connector->transform()->position();
    second->transform()->SetPosition({hitch.x, hitch.y, hitch.z});
    Frames(3);

    // True for the FreeTruck row alone. The checks below compare with this in both directions, so
    // a refused trailer must also stay kinematic, unparented and disabled.
    const bool couples = !c.coupleFirst && !c.missionDone && !c.untagged;
    EXPECT_EQ(second->parentObject() == truck, couples);
    EXPECT_EQ(second->GetComponent<Rigidbody>()->isKinematic(), !couples);
    EXPECT_EQ(second->GetComponent<TruckTrailer>()->enabled(), couples);
    EXPECT_EQ(connector->trailer.get() == second, couples);
    // In the WhileCoupled row the second trailer is refused, yet the truck still counts as coupled
    // because of the first: false || true.
    EXPECT_EQ(Coupled(), couples || c.coupleFirst);
    if (c.coupleFirst) ExpectCoupled(trailerObject);
}

INSTANTIATE_TEST_SUITE_P(Entrants, TrailerEntrants,
                         ::testing::Values(EntrantCase{"FreeTruck", false, false, false},
                                           EntrantCase{"WhileCoupled", true, false, false},
                                           EntrantCase{"MissionDone", false, true, false},
                                           EntrantCase{"NotAConnector", false, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrailerCoupling, TheDetachButtonUncouplesAndLeavesTheTrailerWhereItIs) {
    GameObject* button = GameObject::Create("DetachTrailer");
    auto* detach = button->AddComponent<KestroDetachTrailerButton>();
    ASSERT_TRUE(ReverseUntilCoupled(truck));
    Seconds(1);
    const Vector3 at = trailerObject->transform()->position();
    // Drops what was logged while coupling, so that the count below covers the detach alone.
    lines.clear();
    detach->DetachTrailer();
    ExpectUncoupled(trailerObject);
    // The reference outlives the coupling, so a set connector->trailer does not mean that
    // something is coupled; Coupled() answers that.
    EXPECT_EQ(connector->trailer.get(), trailerObject) << "remembered";
    EXPECT_LT((trailerObject->transform()->position() - at).magnitude(), 1e-4f);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "Default  7.5"), 1);

    // The truck drives off without it.
    truck->GetComponent<KestroCarController>()->SetScriptedInput({0.5f, 0, 0, 0});
    Seconds(3);
    EXPECT_GT((truck->transform()->position() - at).magnitude(), 5);
    // A small allowance for the trailer shifting once the truck's support is gone; being dragged
    // along would take it far past this.
    EXPECT_LT((trailerObject->transform()->position() - at).magnitude(), 0.1f);
}

TEST_F(TrailerCoupling, CouplingShowsTheMissionsParkingTargetAndDetachingHidesIt) {
    // A controller with two mission holders, each with its own parking target; all inactive,
    // so none of it runs.
    GameObject* scene = GameObject::Create("Mission");
    scene->SetActive(false);
    auto* game = scene->AddComponent<NGameController>();
    GameObject* targets[2];
    for (int i = 0; i < 2; ++i) {
        GameObject* holder = GameObject::Create("mission" + std::to_string(i));
        holder->transform()->SetParent(scene->transform());
        targets[i] = GameObject::Create("TrailerParking" + std::to_string(i));
        targets[i]->SetActive(false);
        holder->AddComponent<NMissionController>()->carParkingPrefab = targets[i];
        game->missions.push_back(holder);
    }
    NGameController::Instance = game;
    // Selects missions[1], counting from zero. The target at index 0 is there to show that the
    // mission number is used and not simply the first entry.
    GameManager::Instance().missionNumber = 1;

    ASSERT_TRUE(ReverseUntilCoupled(truck));
    EXPECT_FALSE(targets[0]->activeSelf());
    EXPECT_TRUE(targets[1]->activeSelf());
    connector->DetachTrailer();
    EXPECT_FALSE(targets[1]->activeSelf());
}

TEST_F(TrailerCoupling, DetachWithNothingCoupledChangesNothing) {
    // Startup lines are dropped, so the empty check at the end means that the detach itself logged
    // nothing.
    lines.clear();
    connector->DetachTrailer();
    EXPECT_FALSE(Coupled());
    EXPECT_EQ(connector->trailer.get(), nullptr);
    EXPECT_TRUE(trailerObject->GetComponent<MinimapMarker>()->enabled());
    EXPECT_TRUE(lines.empty());
}

TEST_F(TrailerCoupling, ACoupledRigParkedForTenSecondsStaysPut) {
    ASSERT_TRUE(ReverseUntilCoupled(truck));
    Seconds(3);  // stop and settle on the springs and the hitch
    // Taken after settling, so the 2 mm limit measures creep over the ten seconds and not the
    // springs finding their rest.
    const Vector3 truck0 = truck->transform()->position();
    const Vector3 trailer0 = trailerObject->transform()->position();
    Seconds(10);
    EXPECT_LT((truck->transform()->position() - truck0).magnitude(), 0.002f) << "m";
    EXPECT_LT((trailerObject->transform()->position() - trailer0).magnitude(), 0.002f) << "m";
    EXPECT_TRUE(Coupled());
}

TEST_F(TrailerCoupling, PullingTheTrailerDownAStraightRoadKeepsItCoupledBehind) {
    ASSERT_TRUE(ReverseUntilCoupled(truck));
    Seconds(1);
    auto* car = truck->GetComponent<KestroCarController>();
    car->SetScriptedInput({0.7f, 0, 0, 0});
    float worstGap = 0, worstLean = 0;
    // Samples after each of 720 frames and keeps the worst values, so a hitch that opens briefly
    // and closes again is still caught.
    for (int i = 0; i < 12 * 60; ++i) {
        Frames(1);
        worstGap = std::max(worstGap, HitchGap(trailerObject));
        // With a unit up vector this is 1 minus the cosine of the lean: 0 when upright, and the
        // limit of 0.01 is reached at about 8 degrees.
        worstLean = std::max(worstLean, 1 - trailerObject->transform()->up().y);
    }
    EXPECT_GT(car->speed(), 30) << "km/h";
    EXPECT_GT(truck->transform()->position().z, 60);
    EXPECT_TRUE(Coupled());
    EXPECT_EQ(trailerObject->parentObject(), truck);
    EXPECT_LT(worstGap, 0.02f) << "m";
    EXPECT_LT(worstLean, 0.01f);
    // Straight behind: same heading, on the truck's line.
    EXPECT_GT(Vector3::Dot(trailerObject->transform()->forward(), truck->transform()->forward()),
              0.999f);
    // The truck drives along z, so a difference in x is sideways drift.
    EXPECT_LT(
        std::fabs(trailerObject->transform()->position().x - truck->transform()->position().x),
        0.05f);
}

}  // namespace
}  // namespace quill::test::trailer
