/*
 * Checks how a challenge's coins are laid out and taken: copies of a template appear under the
 * data holder about a second after the path is activated, and go when something tagged Car touches
 * them. The fixture makes the template, the holder, the path and the cars in code. MakeCoinsPath
 * returns a path that is still switched off, so a test can alter it before activating it; after
 * that, Drive puts a car on a spot and Coins lists what is left. Log lines other than Info gather
 * in problems, which stays empty except in the test that leaves out the challenge reference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Debug.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/mission/CoinsPath.h"
#include "game/mission/MCoin.h"
#include "game/session/NAudioManager.h"

namespace quill::test {
namespace {

// Stands in for the challenge script: all the coins need of it is its data holder.
class ChallengeHolderProbe : public Behaviour {
public:
    Ref<GameObject> dataHolder;
};
// Registering the field by name lets code reach dataHolder without knowing this C++ type. The
// object sits at namespace scope, so the type is registered before the tests run.
Registration<ChallengeHolderProbe, Behaviour> probeType("ChallengeHolderProbe", [](auto& t) {
    t.Field("dataHolder", &ChallengeHolderProbe::dataHolder);
});

class PathsCoins : public ::testing::Test {
protected:
    void SetUp() override {
        World::Get().Reset();
        Physics::ResetSettings();
        capture_ = Debug::AddCapture([this](LogLevel level, const std::string& line) {
            if (level != LogLevel::Info) problems.push_back(line);
        });
        // The challenge holder and its data holder, as the challenge's set-up leaves them.
        challenge = GameObject::Create("Challenge0")->AddComponent<ChallengeHolderProbe>();
        challenge->dataHolder = GameObject::Create("DataHolder");
        // The collider and MCoin are set up while the object is suspended, and only then does it
        // become the template that coins are copied from.
        coinTemplate = World::Get().CreateSuspended("Coin");
        auto* trigger = coinTemplate->AddComponent<SphereCollider>();
        // A car body 4 long standing on a spot reaches 2 along z. With 0.6 more for the trigger it
        // stays well short of a coin 10 further on, so each stop touches one coin.
        trigger->SetRadius(0.6f);
        trigger->SetIsTrigger(true);
        coinTemplate->AddComponent<MCoin>();
        World::Get().MakeTemplate(coinTemplate);
    }
    void TearDown() override {
        Debug::RemoveCapture(capture_);
        World::Get().Reset();
        PlayerPrefs::DeleteAll();
        // The manager a test may have made is gone with the world, so the pointer is cleared for
        // the next test.
        NAudioManager::Instance = nullptr;
    }

    CoinsPath* MakeCoinsPath(const std::vector<Vector3>& spots) {
        GameObject* go = GameObject::Create("CoinsPath");
        // Off before the component is added, so the delay before the coins appear starts only when
        // a test activates the path.
        go->SetActive(false);
        auto* path = go->AddComponent<CoinsPath>();
        path->coin = coinTemplate;
        path->nChallenge = challenge->transform();  // any component of the holder will do
        for (size_t i = 0; i < spots.size(); ++i) {
            GameObject* p = GameObject::Create("Spot" + std::to_string(i));
            p->transform()->SetPosition(spots[i]);
            // Each spot is turned differently, 0, 30 and 60 degrees for three of them, so a coin
            // that ignored its spot's rotation would be noticed.
            p->transform()->SetEulerAngles({0, 30.0f * float(i), 0});
            path->coinSpawnPoints.push_back(p->transform());
        }
        return path;
    }
    std::vector<GameObject*> Coins() const {
        std::vector<GameObject*> out;
        // Coins that were taken may still be listed as children, so only live ones are counted.
        for (Transform* t : challenge->dataHolder->transform()->children())
            if (t->gameObject()->alive()) out.push_back(t->gameObject());
        return out;
    }
    // A kinematic car body; `childCollider` adds a second collider on a child, tagged alike.
    GameObject* MakeCar(const std::string& tag, bool childCollider = false) {
        GameObject* car = GameObject::Create("Car");
        car->tag = tag;
        // Waits at z = -100, away from the coins, until Drive moves it.
        car->transform()->SetPosition({0, 0, -100});
        car->AddComponent<Rigidbody>()->SetIsKinematic(true);
        car->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4});
        if (childCollider) {
            GameObject* cab = GameObject::Create("Cab");
            cab->tag = tag;
            // The cab is tagged like the car because a touch may be reported for either collider's
            // object.
            cab->transform()->SetParent(car->transform(), false);
            cab->transform()->SetLocalPosition({0, 1, 1});
            cab->AddComponent<BoxCollider>()->SetSize({2, 1, 2});
        }
        return car;
    }
    // The menus' audio manager as the first scene holds it; its source plays the coin clip.
    AudioSource* MakeAudioManager() {
        GameObject* go = GameObject::Create("AudioManager");
        auto* source = go->AddComponent<AudioSource>();
        // Nothing may play on its own, or voiceCount would include a sound that no coin made.
        source->playOnAwake = false;
        auto* audio = go->AddComponent<NAudioManager>();
        audio->audioSource = source;
        audio->coinCollectedAudioClip = AudioClip::Load("coin");
        return source;
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) World::Get().Tick(1.0 / 60);
    }
    static void Drive(GameObject* car, const Vector3& to) {
        // The car jumps straight to the spot, and the frames that follow give the physics time to
        // report the overlap.
        car->transform()->SetPosition(to);
        Frames(3);
    }

    ChallengeHolderProbe* challenge = nullptr;
    GameObject* coinTemplate = nullptr;
    std::vector<std::string> problems;

private:
    int capture_ = 0;
};

TEST_F(PathsCoins, CoinsAppearASecondAfterActivationUnderTheDataHolderAtTheirSpots) {
    const std::vector<Vector3> spots = {{0, 0.5f, 10}, {0, 0.5f, 20}, {5, 0.5f, 30}};
    CoinsPath* path = MakeCoinsPath(spots);
    path->gameObject()->SetActive(true);
    // 30 frames are half a second, too early for coins. The next 40 bring the total to 70, about
    // 1.17 seconds, just past the delay.
    Frames(30);
    EXPECT_TRUE(Coins().empty());
    Frames(40);
    std::vector<GameObject*> coins = Coins();
    ASSERT_EQ(coins.size(), spots.size());
    // Comparing by index also checks the order: coin i has to stand at spawn point i.
    for (size_t i = 0; i < coins.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(coins[i]->name, "Coin(Clone)");
        EXPECT_EQ(coins[i]->transform()->position(), spots[i]);
        EXPECT_EQ(coins[i]->transform()->rotation(), path->coinSpawnPoints[i]->rotation());
        EXPECT_NE(coins[i]->GetComponent<MCoin>(), nullptr);
    }
    EXPECT_TRUE(problems.empty());
}

// A car with two colliders, both touching a coin in the same step, takes it once (a destroyed
// coin hears of no more touches).
TEST_F(PathsCoins, ACarCollectsEachCoinOnceAndIsPaidNothing) {
    PlayerPrefs::SetInt("PlayerEarning", 250);
    problems.clear();  // the in-memory store's one warning
    CoinsPath* path = MakeCoinsPath({{0, 0.5f, 10}, {0, 0.5f, 20}});
    path->gameObject()->SetActive(true);
    Frames(70);
    ASSERT_EQ(Coins().size(), 2u);

    GameObject* car = MakeCar("Car", true);
    Drive(car, {0, 0, 10});
    EXPECT_EQ(Coins().size(), 1u);
    Drive(car, {0, 0, 20});
    EXPECT_TRUE(Coins().empty());
    // Still the 250 stored at the start, so taking two coins leaves this entry alone.
    EXPECT_EQ(PlayerPrefs::GetInt("PlayerEarning"), 250);
    EXPECT_TRUE(problems.empty());
}

TEST_F(PathsCoins, EachCoinTakenPlaysTheCoinSoundOnce) {
    AudioSource* source = MakeAudioManager();
    ASSERT_NE(source->GetComponent<NAudioManager>()->coinCollectedAudioClip, nullptr);
    CoinsPath* path = MakeCoinsPath({{0, 0.5f, 10}, {0, 0.5f, 20}});
    path->gameObject()->SetActive(true);
    Frames(70);
    GameObject* car = MakeCar("Car", true);
    Drive(car, {0, 0, 10});
    // One voice although two colliders touch the coin. The second coin brings the count to 2, the
    // first voice still being counted.
    EXPECT_EQ(source->voiceCount(), 1u);
    Drive(car, {0, 0, 20});
    EXPECT_EQ(source->voiceCount(), 2u);
    EXPECT_TRUE(Coins().empty());
    EXPECT_TRUE(problems.empty());
}

TEST_F(PathsCoins, OnlyCarsTakeThemAndNoAudioManagerIsNoProblem) {
    CoinsPath* path = MakeCoinsPath({{0, 0.5f, 10}});
    path->gameObject()->SetActive(true);
    Frames(70);
    // The tag contains "Car" without being equal to it, so this also shows that part of a tag is
    // not enough.
    GameObject* traffic = MakeCar("TrafficCar");
    Drive(traffic, {0, 0, 10});
    EXPECT_EQ(Coins().size(), 1u);
    Drive(traffic, {0, 0, -100});

    // No audio manager is made in this test, so this coin is taken with no sound to play and must
    // still leave problems empty.
    GameObject* car = MakeCar("Car");
    Drive(car, {0, 0, 10});
    EXPECT_TRUE(Coins().empty());
    EXPECT_TRUE(problems.empty());
}

TEST_F(PathsCoins, ChallengeWithoutAHolderIsReportedNamingTheField) {
    CoinsPath* path = MakeCoinsPath({{0, 0.5f, 10}});
    // Cleared while the path is still off, so activation already finds the reference unset.
    path->nChallenge = nullptr;
    path->gameObject()->SetActive(true);
    Frames(70);
    // A single report over 70 frames: the missing reference is not logged again each frame.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("CoinsPath on 'CoinsPath': nChallenge is not set"),
              std::string::npos)
        << problems[0];
}

}  // namespace
}  // namespace quill::test
