#include "challengeScene.h"

namespace quill::test::challenge {
namespace {

class ChallengeParking : public ChallengeScene {
protected:
    // Starts the challenge, hands over and parks its car: the wait completes 3 s after the car
    // is on the point.
    NChallengeControl* ParkTheCar(const ChallengeDesc& d) {
        NChallengeControl* c = AddChallenge(d);
        StartChallenge(0);
        c->ActivateControls();
        RunFor(1.1);
        c->tempCar->transform()->SetPosition(c->carParkingObj->transform()->position());
        auto* point = c->carParkingObj->GetComponent<CarParkingPoint>();
        EXPECT_TRUE(RunUntil([&] { return point->isParking; }, 0.5));
        EXPECT_TRUE(RunUntil([&] { return !c->carParkingObj->activeSelf(); }, 3.1));
        return c;
    }
};

// The parked car is replaced by its look-alike under the data holder, the point goes, and the
// end cinematic plays.
TEST_F(ChallengeParking, ParkedCarBecomesTheLookAlikeAndTheCinematicStarts) {
    NChallengeControl* c = ParkTheCar({.props = 2});
    Frames(1);
    EXPECT_FALSE(c->tempCar) << "the driven car is gone";
    GameObject* lookAlike = CloneOf(c->parkedCar);
    ASSERT_NE(lookAlike, nullptr);
    EXPECT_EQ(lookAlike->transform()->parent(), c->dataHolder->transform());
    EXPECT_TRUE(SamePose(lookAlike->transform(), c->carParkingObj->transform()));
    EXPECT_EQ(c->dataHolder->transform()->childCount(), 3);
    EXPECT_FALSE(c->carParkingObj->activeSelf());
    EXPECT_TRUE(cinematic->activeSelf());
    EXPECT_FALSE(kestroCam->activeSelf());
}

// The mission-complete dialog follows after this challenge's own cinematic delay.
TEST_F(ChallengeParking, CompleteDialogWaitsForTheChallengesCinematicDelay) {
    for (float delay : {2.0f, 5.0f, 7.5f}) {
        SCOPED_TRACE("delay " + std::to_string(delay));
        TearDown();
        SetUp();
        ParkTheCar({.cinimaticDelay = delay});
        const double parked = Time::time;
        RunFor(delay - 2 * core::kFrame);
        EXPECT_FALSE(missionCompleteDialog->activeSelf());
        ASSERT_TRUE(RunUntil([&] { return missionCompleteDialog->activeSelf(); }, 0.5));
        EXPECT_NEAR(Time::time - parked, delay, 2 * core::kFrame);
        EXPECT_TRUE(controller->winFlag);
    }
}

// SpawnFakeCar by its registered name, as the parking point calls it: at the given place,
// under the data holder.
TEST_F(ChallengeParking, SpawnFakeCarByNamePlacesTheLookAlike) {
    NChallengeControl* c = AddChallenge({.props = 0});
    StartChallenge(0);
    GameObject* place = Child(scene, "Elsewhere");
    place->transform()->SetPositionAndRotation({-30, 0, 12}, Quaternion::Euler({0, 45, 0}));
    c->CallMethod("SpawnFakeCar", {Value::ObjectId(place->transform()->GetInstanceID())});
    GameObject* lookAlike = CloneOf(c->parkedCar);
    ASSERT_NE(lookAlike, nullptr);
    EXPECT_TRUE(SamePose(lookAlike->transform(), place->transform()));
    EXPECT_EQ(lookAlike->transform()->parent(), c->dataHolder->transform());
}

}  // namespace
}  // namespace quill::test::challenge
