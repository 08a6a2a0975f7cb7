// The shipped challenge holders (tools/content/challenges.py) played through: each level's
// intro runs on its own to the hand-over, the car parks in its bay, and the end cinematic
// leads to the mission-complete dialog.
#include <unistd.h>

#include <filesystem>

#include "SceneTicks.h"
#include "challengeScene.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/mission/CoinsPath.h"

namespace quill::test::challenge {
namespace {

namespace fs = std::filesystem;

// Plays the five challenge levels from a temporary content root that holds one scene and links to
// the real resources and texts. SetUp clears global state, builds that root and starts collecting
// logged errors and warnings in problems; Open loads the scene, wires a controller to it and
// activates it. The tests then tick the world, wait with RunUntil for objects to show or hide, and
// require problems to be empty. Clean runs before and after, as singletons and preferences outlive
// a test.
class ChallengeContent : public ::testing::Test, public SceneTicks {
protected:
    void SetUp() override {
        Clean();
        savedRoot_ = ContentLoader::ContentRoot();
        // The process id keeps parallel test processes apart; leftovers are removed first because
        // creating a link fails on an existing path.
        dir_ = fs::temp_directory_path() / ("challenge-content-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "scenes");
        fs::create_directory_symlink(fs::path(QUILL_CONTENT_DIR) / "resources", dir_ / "resources");
        // The labels of the templates look their texts up in the shipped tables.
        fs::create_directory_symlink(fs::path(QUILL_CONTENT_DIR) / "localization",
                                     dir_ / "localization");
        fs::copy_file(fs::path(QUILL_TEST_DIR) / "game/mission/challengeContent/GamePlay.json",
                      dir_ / "scenes" / "GamePlay.json");
        ContentLoader::SetContentRoot(dir_);
        capture_ = Debug::AddCapture([this](LogLevel l, const std::string& m) {
            // An expected error must match the whole text, the PlayerPrefs warning only its
            // beginning, and the other two warnings may carry their name anywhere.
            if (l == LogLevel::Error && m != "Activiting") problems.push_back(m);
            if (l == LogLevel::Warning && m.rfind("PlayerPrefs:", 0) != 0 &&
                m.find("MissionCompleteCinimatic") == std::string::npos &&
                m.find("NAudioManager") == std::string::npos)
                problems.push_back(m);
        });
    }
    void TearDown() override {
        // Goes first, so that nothing logged while the world is torn down lands in problems.
        Debug::RemoveCapture(capture_);
        Clean();
        ContentLoader::SetContentRoot(savedRoot_);
        // remove_all deletes the symbolic links themselves and doesn't follow them, so the shipped
        // content stays.
        fs::remove_all(dir_);
    }
    static void Clean() {
        World::Get().Reset();
        Resources::Clear();
        Physics::ResetSettings();
        PlayerPrefs::DeleteAll();
        EventSystem::ResetState();
        Time::timeScale = 1;
        GameManager::Instance() = GameManager();
        NGameController::Instance = nullptr;
        NChallengeControl::Instance = nullptr;
        KestroPlayerVehicle::Clear();
    }
    static GameObject* Plain(const std::string& name, bool active = false) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(active);
        return go;
    }

    // The scene with a controller on challenge `number`, as the level selection leaves it.
    NGameController* Open(int number) {
        SceneManager::LoadSceneNow("GamePlay");
        // Mode and level must be set before the controller is activated at the end, since it picks
        // its challenge from them.
        GameManager& gm = GameManager::Instance();
        gm.isChallengeMode = true;
        gm.gameMode = "";
        gm.challengeMissionNumber = number;
        GameObject* go = Plain("GameController");
        auto* c = go->AddComponent<NGameController>();
        Transform* root = GameObject::Find("ChallengeMissions")->transform();
        for (int i = 0; i < 5; ++i) {
            Transform* holder = root->Find("Challenge" + std::to_string(i));
            EXPECT_NE(holder, nullptr) << i;
            // ASSERT can't be used in a function that returns a value, so a missing holder only
            // records a failure, and later holders move down one index.
            if (holder) c->challengeMissions.push_back(holder->gameObject());
        }
        c->kestroCam = GameObject::Find("KestroCamera");
        c->kestroControls = GameObject::Find("KestroControls");
        c->missionCompleteDialog = Plain("MissionCompleteDialog");
        c->mssionCompleteCinimatic = Plain("MissionCompleteCinimatic");
        c->transpotationMissionHolder = Plain("TransportationProps", true);
        c->trafficSpawner = Plain("TrafficSpawner");
        c->timeOverDialog = Plain("TimeOverDialog");
        c->mission_time_text = Plain("MissionTime", true)->AddComponent<Text>();
        go->SetActive(true);
        return c;
    }

    // SetUp doesn't empty this, so in the five-level test a message from one level also fails the
    // levels after it.
    std::vector<std::string> problems;

private:
    fs::path savedRoot_;
    fs::path dir_;
    int capture_ = 0;
};

TEST_F(ChallengeContent, EveryLevelPlaysFromItsIntroToTheCompleteDialog) {
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE("challenge " + std::to_string(level));
        if (level > 0) {
            // The framework has run SetUp for level 0 and runs TearDown after level 4, so only the
            // changes in between are done by hand.
            TearDown();
            SetUp();
        }
        NGameController* game = Open(level);
        GameObject* controls = game->kestroControls.get();
        GameObject* dialog = GameObject::Find("ChallengeMissions/ChallengeUI")
                                 ->transform()
                                 ->Find("ChallengeDialog")
                                 ->gameObject();
        World::Get().Tick(1.0 / 60);
        auto* c = game->challengeMissions[size_t(level)]->GetComponent<NChallengeControl>();
        ASSERT_EQ(game->nChallengeControl.get(), c);
        EXPECT_FALSE(controls->activeSelf());
        EXPECT_EQ(c->dataHolder->transform()->childCount(), int(c->probs.size()));

        // The intro shows its dialog, then hands over on its own.
        ASSERT_TRUE(RunUntil([&] { return dialog->activeSelf(); }, 2));
        ASSERT_TRUE(RunUntil([&] { return controls->activeSelf(); }, 16));
        EXPECT_FALSE(dialog->activeSelf());
        EXPECT_FALSE(c->camBrain->activeSelf());
        EXPECT_EQ(game->kestroCam->GetComponent<KestroCamera>()->cameraTarget(), c->tempCar.get());
        EXPECT_TRUE(GameObject::Find("ChallengeMissions/ChallengeUI/RespawnPanel"));

        // Park: the car put in its bay, at rest.
        GameObject* car = c->tempCar.get();
        const Transform* bay = c->carParkingSpawnPoint.get();
        // Set down 0.3 above the bay; the speed is zeroed next so that motion from before the move
        // can't carry the car out.
        car->transform()->SetPositionAndRotation(bay->position() + Vector3{0, 0.3f, 0},
                                                 bay->rotation());
        if (auto* body = car->GetComponent<Rigidbody>()) body->SetVelocity({0, 0, 0});
        // The bay hides once the car has completed its 3 s wait there, hence a limit of 4.
        ASSERT_TRUE(RunUntil([&] { return !c->carParkingObj->activeSelf(); }, 4));
        EXPECT_TRUE(game->mssionCompleteCinimatic->activeSelf());
        // The props, the parked look-alike and the coins the car was not driven through.
        auto* coins = c->gameObject()->GetComponentInChildren<CoinsPath>(true);
        ASSERT_NE(coins, nullptr);
        // With 4 props and 10 coins that is 4 + 1 + 10 = 15 children, where the check before the
        // intro dialog saw 4.
        EXPECT_EQ(c->dataHolder->transform()->childCount(),
                  int(c->probs.size()) + 1 + int(coins->coinSpawnPoints.size()));
        ASSERT_TRUE(RunUntil([&] { return game->missionCompleteDialog->activeSelf(); }, 5.2));
        // The streamed message is evaluated only on failure, so front() isn't called on an empty
        // list.
        EXPECT_TRUE(problems.empty()) << problems.front();
    }
}

// A returning player gets the skip button 5 s into the intro dialog; pressing it hands over a
// second later, well before the intro would have ended.
TEST_F(ChallengeContent, ReturningPlayerSkipsTheIntro) {
    // Has to come after SetUp, which deletes all preferences, and before Open, so that the intro
    // finds it from its first frame.
    PlayerPrefs::SetInt("IsChallengeFirstTime", 6676);
    NGameController* game = Open(2);
    GameObject* controls = game->kestroControls.get();
    Transform* ui = GameObject::Find("ChallengeMissions/ChallengeUI")->transform();
    GameObject* skip = ui->Find("ChallengeDialog/SkipButton")->gameObject();
    World::Get().Tick(1.0 / 60);
    const double start = Time::time;
    ASSERT_TRUE(RunUntil([&] { return skip->activeInHierarchy(); }, 7));
    EXPECT_FALSE(controls->activeSelf());

    skip->GetComponent<Button>()->Press();
    // activeInHierarchy also turns false when the dialog around the button is hidden, which is how
    // a skip takes the button away.
    EXPECT_FALSE(skip->activeInHierarchy());
    ASSERT_TRUE(RunUntil([&] { return controls->activeSelf(); }, 1.1));
    // The two waits alone would admit about 7 + 1.1 = 8.1 s, so this limit is a little tighter.
    EXPECT_LT(Time::time - start, 8.0) << "the intro runs 12 s unskipped";
    EXPECT_TRUE(problems.empty()) << problems.front();
}

}  // namespace
}  // namespace quill::test::challenge
