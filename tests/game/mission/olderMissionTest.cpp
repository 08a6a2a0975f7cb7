/*
 * Plays missions in a small scene and checks which objects are active, what was spawned and where,
 * and what was paid and saved. A test adds its missions and sets the saved values and GameManager
 * fields first, then starts the scene or calls the handler directly, because starting reads that
 * state. GameManager and PlayerPrefs are shared by the whole program, so tests that loop over
 * cases rebuild the fixture for each one.
 */
#include "olderScene.h"

namespace quill::test::older {
namespace {

class OlderMission : public OlderScene {
protected:
    // Gives null both for no clone and for several, so a non-null result proves that exactly one
    // exists.
    GameObject* OnlyClone(const std::string& name) {
        auto all = ClonesOf(name);
        return all.size() == 1 ? all[0] : nullptr;
    }
};

TEST_F(OlderMission, CreationResetsTheSessionFlagsAndTimeScale) {
    // The three values start out opposite to or far from the expected ones, so the checks pass
    // only if activating the handler writes them.
    GameManager::Instance().isFromMainMenu = true;
    GameManager::Instance().isGamePlay = false;
    Time::timeScale = 0.001f;
    handler->gameObject()->SetActive(true);
    EXPECT_FALSE(GameManager::Instance().isFromMainMenu);
    EXPECT_TRUE(GameManager::Instance().isGamePlay);
    EXPECT_FLOAT_EQ(Time::timeScale, 1);
}

// Mission 0 carries cars: the carrier stands frozen, the cars are driven off one by one to
// their parking places; the last one pays, opens the complete dialog and loads mission 1.
TEST_F(OlderMission, MissionZeroUnloadsItsCarsAndMovesOn) {
    MissionHandler* m0 = AddMission({.minutes = 3, .seconds = 5, .reward = 700, .cars = 2});
    AddMission({.minutes = 12, .seconds = 40, .reward = 900, .cars = 1});
    // Savings of 100 plus the reward of 700 make the 800 expected at the end.
    PlayerPrefs::SetInt("PlayerEarning", 100);
    StartScene();
    GameManager& gm = GameManager::Instance();

    EXPECT_TRUE(gm.isCarTransportMission);
    EXPECT_TRUE(handler->missions[0]->activeSelf());
    EXPECT_EQ(handler->missionHandler.get(), m0);
    EXPECT_TRUE(handler->carParkingPrefab->activeSelf());
    EXPECT_FALSE(handler->endParkingPoint->activeSelf());
    EXPECT_TRUE(handler->trafficSpwaner->activeSelf());
    // In a car mission the traffic spawner hangs under the mission's spawn point; in the trailer
    // mission tested below it hangs under the truck.
    EXPECT_EQ(handler->trafficSpwaner->transform()->parent(), handler->spwanPoints[0].get());
    EXPECT_EQ(handler->mission_time_text->text, "03:05");

    ASSERT_EQ(m0->trailers.size(), 1u);
    GameObject* carrier = m0->trailers[0].get();
    EXPECT_EQ(carrier->name, "CarTrailer(Clone)");
    EXPECT_TRUE(
        Near(carrier->transform()->position(), m0->startingTrailerPositions[0]->position()));
    EXPECT_EQ(carrier->GetComponent<Rigidbody>()->constraints(),
              int(RigidbodyConstraints::FreezeAll));

    // Cars appear one after another: delivering car 0 must bring out car 1, turn the camera to it
    // and move the parking place to the next point before the second pass checks them.
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE("car " + std::to_string(i));
        GameObject* car = OnlyClone(m0->cars[size_t(i)]->name);
        ASSERT_NE(car, nullptr);
        EXPECT_TRUE(
            Near(car->transform()->position(), m0->carSpawnPositions[size_t(i)]->position()));
        EXPECT_EQ(handler->kestroCam->cameraTarget(), car);
        EXPECT_TRUE(Near(handler->carParkingPrefab->transform()->position(),
                         m0->carParkingPoints[size_t(i)]->position()));
        ASSERT_TRUE(Deliver(car, handler->carParkingPrefab));
    }
    Frames(1);

    // Paid and moved on.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 800);
    // Still the reward of the mission just won, although mission 1, worth 900, is already loaded.
    EXPECT_EQ(gm.mission_reward, 700);
    EXPECT_TRUE(handler->missionCompleteDialog->activeSelf());
    EXPECT_FALSE(handler->missions[0]->activeSelf());
    // Mission 1 spawns a carrier of its own, so a count of one means the first carrier is gone;
    // two would mean it was left behind.
    EXPECT_TRUE(ClonesOf("CarTrailer").size() == 1) << "mission 0's carrier went with it";
    EXPECT_TRUE(ClonesOf(m0->cars[0]->name).empty());
    EXPECT_EQ(PlayerPrefs::GetInt("LevelLocked"), 1);
    EXPECT_EQ(gm.mission_no, 1);
    EXPECT_TRUE(handler->missions[1]->activeSelf());
    EXPECT_EQ(handler->mission_time_text->text, "12:40");
}

// Mission 1 delivers a trailer with its cars to the end parking point; being the last
// mission it pays and opens the dialog but moves on to nothing.
TEST_F(OlderMission, MissionOneDeliversItsTrailer) {
    // The stored level is either equal to the mission number or above it. Neither may change,
    // since no further mission exists to open.
    for (bool levelLockedHere : {true, false}) {
        SCOPED_TRACE(levelLockedHere ? "LevelLocked 1" : "LevelLocked 5");
        // The framework has already run SetUp once, so each pass tears down first. The last SetUp
        // is then matched by the framework's own TearDown.
        TearDown();
        SetUp();
        // Only fills index 0, so that the mission under test gets index 1.
        AddMission({.cars = 1});
        MissionHandler* m1 = AddMission({.minutes = 0, .seconds = 50, .reward = 900, .cars = 2});
        GameManager& gm = GameManager::Instance();
        gm.mission_no = 1;
        PlayerPrefs::SetInt("LevelLocked", levelLockedHere ? 1 : 5);
        handler->selectedTruck->SetActive(false);  // taken out of play by a delivered mission
        StartScene();

        EXPECT_FALSE(gm.isCarTransportMission);
        EXPECT_FALSE(handler->carParkingPrefab->activeSelf());
        GameObject* truck = handler->selectedTruck.get();
        EXPECT_TRUE(truck->activeSelf()) << "the truck is back for the trailer";
        EXPECT_TRUE(Near(truck->transform()->position(), handler->spwanPoints[1]->position()));
        EXPECT_EQ(handler->trafficSpwaner->transform()->parent(), truck->transform());
        EXPECT_EQ(handler->kestroCam->cameraTarget(), truck);
        EXPECT_EQ(handler->mission_time_text->text, "00:50");

        GameObject* end = handler->endParkingPoint.get();
        EXPECT_TRUE(end->activeSelf());
        EXPECT_TRUE(Near(end->transform()->position(), m1->endingPosition->position()));
        ASSERT_EQ(m1->trailers.size(), 1u);
        GameObject* trailer = m1->trailers[0].get();
        // Unlike the frozen carrier of mission 0, this trailer has to be free to move, as it is
        // delivered itself.
        EXPECT_EQ(trailer->GetComponent<Rigidbody>()->constraints(),
                  int(RigidbodyConstraints::None));
        for (const auto& car : m1->cars) {
            GameObject* onTrailer = OnlyClone(car->name);
            ASSERT_NE(onTrailer, nullptr);
            // The cars are children of the trailer, so they move along with it.
            EXPECT_EQ(onTrailer->transform()->parent(), trailer->transform());
        }

        ASSERT_TRUE(Deliver(trailer, end));
        EXPECT_TRUE(gm.isMissionDone);
        EXPECT_TRUE(handler->missionCompleteDialog->activeSelf());
        // Nothing was saved beforehand, so this is the bare reward. It is 900 in the second pass
        // as well, which shows that the savings do not carry over between passes.
        EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 900);
        EXPECT_EQ(gm.mission_no, 1) << "the last mission moves on to nothing";
        EXPECT_EQ(PlayerPrefs::GetInt("LevelLocked"), levelLockedHere ? 1 : 5);
        EXPECT_FALSE(handler->missions[1]->activeSelf());
        EXPECT_EQ(handler->mission_time_text->text, "");
        // Checks only the length, as in "00:50", because the exact time left depends on how many
        // frames the delivery took.
        EXPECT_EQ(gm.end_mission_time.size(), 5u) << gm.end_mission_time;
    }
}

// "LevelLocked" goes up only when the mission just won is the highest open one.
TEST_F(OlderMission, LevelLockedRisesOnlyFromTheMissionJustWon) {
    struct Case {
        int stored;  // -1: never written
        int expected;
    };
    // Winning mission 0 with 0 stored raises the value to 1, a stored 3 is already higher and
    // stays, and a missing key behaves like 0.
    for (const Case& c : {Case{0, 1}, Case{3, 3}, Case{-1, 1}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored));
        TearDown();
        SetUp();
        AddMission({.cars = 1});
        AddMission({.cars = 1});
        // For -1 the write is skipped, so the key is really absent instead of holding a negative
        // number.
        if (c.stored >= 0) PlayerPrefs::SetInt("LevelLocked", c.stored);
        StartScene();
        // Called directly, so the case needs no delivery.
        handler->SetNextMission();
        EXPECT_EQ(PlayerPrefs::GetInt("LevelLocked"), c.expected);
        EXPECT_EQ(GameManager::Instance().mission_no, 1);
    }
}

// Time running out fails the mission only while it is not done yet.
TEST_F(OlderMission, TimeRunningOutFailsOnlyAnUnfinishedMission) {
    for (bool done : {false, true}) {
        SCOPED_TRACE(done ? "done" : "not done");
        TearDown();
        SetUp();
        AddMission({.minutes = 0, .seconds = 3, .cars = 1});
        StartScene();
        // After 1.5 of the 3 seconds the clock reads 00:02. The further 2 seconds below bring the
        // total to 3.5, past the limit.
        RunFor(1.5);
        EXPECT_EQ(handler->mission_time_text->text, "00:02");
        EXPECT_FALSE(handler->missionFailedDialog->activeSelf());
        // Set while the clock is running, so both passes are alike up to this point.
        GameManager::Instance().isMissionDone = done;
        RunFor(2);
        EXPECT_EQ(handler->missionFailedDialog->activeSelf(), !done);
        // Failing stops the clock and clears this flag; with the mission done, running past the
        // limit leaves it set.
        EXPECT_EQ(handler->is_time_start, done);
    }
}

// Which trailers a mission number spawns.
TEST_F(OlderMission, MissionNumberDecidesTheTrailers) {
    struct Case {
        int number;
        std::vector<std::string> trailers;
    };
    // The numbers sit at the edges of the ranges: 11 adds the iron trailer that 10 lacks, 14 still
    // has the car trailer, and 15 has none.
    const std::vector<Case> cases = {
        {0, {"CarTrailer(Clone)"}},
        {10, {"CarTrailer(Clone)"}},
        {11, {"CarTrailer(Clone)", "IronTrailer(Clone)"}},
        {14, {"CarTrailer(Clone)"}},
        {15, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("mission " + std::to_string(c.number));
        TearDown();
        SetUp();
        MissionHandler* m = AddMission({.cars = 1});
        // ActivateMission is called without StartScene here, so the test itself activates the
        // mission object and sets the number and the transport flag. That also allows numbers such
        // as 15 with a single mission in the list.
        handler->missions[0]->SetActive(true);
        GameManager::Instance().mission_no = c.number;
        // Even numbers are car transports, in line with missions 0 and 1 in the tests above.
        GameManager::Instance().isCarTransportMission = c.number % 2 == 0;
        m->ActivateMission();
        ASSERT_EQ(m->trailers.size(), c.trailers.size());
        for (size_t i = 0; i < c.trailers.size(); ++i)
            EXPECT_EQ(m->trailers[i]->name, c.trailers[i]);
        if (c.trailers.size() == 2) {
            // The second trailer stands at starting position 2, not 1, so its index in the trailer
            // list does not give its place.
            EXPECT_TRUE(Near(m->trailers[1]->transform()->position(),
                             m->startingTrailerPositions[2]->position()));
        }
    }
}

TEST_F(OlderMission, PauseButtonOpensThePauseDialogOnly) {
    AddMission({});
    StartScene();
    // Another button name comes first, to show that the pause dialog does not open on just any
    // press.
    handler->Buttons("Next");
    EXPECT_FALSE(handler->pauseDialog->activeSelf());
    handler->Buttons("Pause");
    EXPECT_TRUE(handler->pauseDialog->activeSelf());
}

}  // namespace
}  // namespace quill::test::older
