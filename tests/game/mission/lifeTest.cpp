// Passengers, the dog, the biker and the pavement walkers, on the shipped People templates.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"
#include "game/mission/DogAnimator.h"
#include "game/mission/LateBinding.h"
#include "game/mission/MyBiker.h"
#include "game/mission/NGameController.h"
#include "game/mission/Passanger.h"
#include "game/mission/PedestrianWalker.h"
#include "packages/vehicle/KestroCarController.h"

namespace quill::test {
namespace {

constexpr double kFrame = 1.0 / 60;

// The step can be made larger, which lets the dog tests cover many minutes of game time in fewer
// ticks.
void Frames(int n, double dt = kFrame) {
    for (int i = 0; i < n; ++i) World::Get().Tick(dt);
}

class Life : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override {
        // The controller it may point to goes away with the world reset below.
        NGameController::Instance = nullptr;
        Resources::Clear();
        World::Get().Reset();
    }
    static GameObject* Spawn(const std::string& path, const Vector3& at = {}) {
        GameObject* tpl = Resources::Load(path);
        // Reports the path of a missing template. EXPECT is used because ASSERT does not compile
        // in a function that returns a value.
        EXPECT_NE(tpl, nullptr) << path;
        return Instantiate(tpl, at, Quaternion::identity());
    }
};

// --- DogAnimator -------------------------------------------------------------------------------

// Times (game seconds since `from`) and names of the trick states the dog enters.
struct Tricks {
    std::vector<double> at;
    std::vector<std::string> names;
};

// Ticks the world and notes when the animator enters a state other than "Idle". Detection compares
// the state names of successive ticks, so the same trick twice in a row counts twice only if
// "Idle" was seen in between.
Tricks Watch(Animator& anim, double seconds, double dt) {
    Tricks out;
    std::string last = anim.currentState();
    double t = 0;
    for (; t < seconds; t += dt) {
        World::Get().Tick(dt);
        const std::string& now = anim.currentState();
        if (now != last && now != "Idle") {
            // The tick has already advanced the world, so the moment observed is the end of the
            // step, not its start.
            out.at.push_back(t + dt);
            out.names.push_back(now);
        }
        last = now;
    }
    return out;
}

TEST_F(Life, DogWaitsFiveToFourteenWholeSecondsBetweenRandomTricks) {
    // A fixed seed makes the sequence repeatable, so the checks on both ends of the range do not
    // pass or fail by chance.
    Random::InitState(20261223);
    constexpr double dt = 0.05;
    GameObject* dog = Spawn("People/Dog");
    auto* anim = dog->GetComponent<Animator>();
    ASSERT_NE(anim, nullptr);
    ASSERT_EQ(dog->GetComponent<DogAnimator>()->anim.get(), anim);

    Tricks seen = Watch(*anim, 900, dt);
    // With at most 14 s between tricks, 900 s hold about 64 of them, so 60 is a bound even the
    // slowest sequence meets.
    ASSERT_GE(seen.at.size(), 60u);
    EXPECT_GE(seen.at[0], DogAnimator::kMinWait - 1e-9);
    std::vector<double> waits;
    // Gaps are measured from the start of one trick to the start of the next.
    for (size_t i = 1; i < seen.at.size(); ++i) waits.push_back(seen.at[i] - seen.at[i - 1]);
    const auto [lo, hi] = std::minmax_element(waits.begin(), waits.end());
    // Times are sampled in steps of 0.05 s, so a measured gap can be off by about a step; the
    // tolerances here allow for that.
    EXPECT_GE(*lo, DogAnimator::kMinWait - dt / 2);
    EXPECT_LE(*hi, DogAnimator::kMaxWait + dt * 1.5);
    // A fixed number on purpose beside the constant: raising kMaxWait would loosen the line above
    // but not this one.
    EXPECT_LT(*hi, 15);
    // Both ends of the range come up.
    EXPECT_LT(*lo, DogAnimator::kMinWait + 0.5);
    EXPECT_GT(*hi, DogAnimator::kMaxWait - 0.5);
    // Waits are whole seconds.
    for (double w : waits) EXPECT_NEAR(w, std::round(w), dt * 1.5) << w;

    std::set<std::string> names(seen.names.begin(), seen.names.end());
    // Equality works both ways: all seven tricks must turn up, and no other state may.
    EXPECT_EQ(names, (std::set<std::string>{"R1", "R2", "R3", "R4", "R5", "R6", "R7"}));
}

TEST_F(Life, DeactivatedDogStopsAndWakesToANewChain) {
    Random::InitState(7);
    constexpr double dt = 0.05;
    GameObject* dog = Spawn("People/Dog");
    auto* anim = dog->GetComponent<Animator>();
    // Lets the dog get into its routine first, so switching it off interrupts a running chain.
    Watch(*anim, 20, dt);
    dog->SetActive(false);
    // A minute switched off is longer than the longest wait. A wait that kept running in the
    // meantime would fire right after waking and break the minimum checked below.
    Frames(int(60 / dt), dt);
    dog->SetActive(true);
    // 16 s exceed the longest wait of 14, so at least one trick must fall inside.
    Tricks seen = Watch(*anim, 16, dt);
    ASSERT_FALSE(seen.at.empty());
    EXPECT_GE(seen.at[0], DogAnimator::kMinWait - 1e-9);
    EXPECT_LE(seen.at[0], DogAnimator::kMaxWait + dt * 1.5);
}

// --- MyBiker -----------------------------------------------------------------------------------

struct FootCase {
    std::string label;
    // A magnitude; the direction is given by `reverse`.
    float kmh;  // the bike's speed
    bool reverse;
    bool leftFootPinned;
};
void PrintTo(const FootCase& c, std::ostream* os) {
    *os << c.label;
}

// A speed in m/s that the kit's controller reads as exactly `kmh`.
float MetresPerSecondFor(float kmh) {
    // The plain conversion may read back a hair off, which matters at exactly 3, where the foot
    // rule changes. The loop moves to the neighbouring float, at most eight times, until the value
    // reads back exactly. The square root of the square imitates taking a vector's length.
    float v = kmh / 3.6f;
    for (int i = 0; i < 8 && std::sqrt(v * v) * 3.6f != kmh; ++i)
        v = std::nextafter(v, std::sqrt(v * v) * 3.6f < kmh ? 1e9f : 0.0f);
    return v;
}

class BikerLeftFoot : public Life, public ::testing::WithParamInterface<FootCase> {};

TEST_P(BikerLeftFoot, PinnedOnlyAboveThreeGoingForward) {
    const FootCase& c = GetParam();
    GameObject* bike = Spawn("People/Biker");
    auto* body = bike->GetComponent<Rigidbody>();
    // Lets the bike move by the velocity set below; gravity is turned off so that falling adds
    // nothing to its speed.
    body->SetIsKinematic(false);
    body->SetUseGravity(false);
    auto* rmc = bike->GetComponent<KestroCarController>();
    Transform* rider = bike->transform()->Find("Rider");
    ASSERT_NE(rider, nullptr);
    auto* biker = rider->gameObject()->GetComponent<MyBiker>();
    auto* anim = rider->gameObject()->GetComponent<Animator>();
    // The shipped template must already link the rider to the bike's controller and to its own
    // animator; nothing here assigns them.
    ASSERT_EQ(biker->rmc.get(), rmc);
    ASSERT_EQ(biker->animator.get(), anim);
    biker->steer = 0.4f;

    if (c.reverse) {  // braking at a standstill selects reverse
        rmc->SetScriptedInput(KestroInputs{.brake = 1});
        Frames(3);
        ASSERT_EQ(rmc->direction(), -1);
    }
    const float v = MetresPerSecondFor(c.kmh) * (c.reverse ? -1.0f : 1.0f);
    // The velocity is written again before all six frames, so forces from the controller cannot
    // build up a different speed.
    for (int i = 0; i < 6; ++i) {
        body->SetVelocity({0, 0, v});
        body->SetAngularVelocity({});
        Frames(1);
    }
    // Exact on purpose: the case at 3 km/h means nothing if the controller reads slightly more.
    ASSERT_EQ(rmc->speed(), c.kmh);
    EXPECT_EQ(MyBiker::BikeGear(*rmc) <= 0, c.reverse);
    // The rider's speed carries a sign: reversing at 6 km/h gives -6, which is why a plain "above
    // three" test leaves the foot free.
    EXPECT_FLOAT_EQ(biker->speed, c.reverse ? -c.kmh : c.kmh);
    EXPECT_EQ(biker->grounded, c.kmh <= 0);
    EXPECT_FLOAT_EQ(anim->GetFloat("right"), 0.4f);

    const std::map<AvatarIKGoal, Ref<Transform>> points = {
        {AvatarIKGoal::RightHand, biker->IKPoints.rightHand},
        {AvatarIKGoal::LeftHand, biker->IKPoints.leftHand},
        {AvatarIKGoal::RightFoot, biker->IKPoints.rightFoot},
        {AvatarIKGoal::LeftFoot, biker->IKPoints.leftFoot}};
    for (const auto& [goal, point] : points) {
        // Adds the goal's number to a failure message, since the checks are shared by four limbs.
        SCOPED_TRACE(int(goal));
        ASSERT_TRUE(point);
        // The weights are 1 for the left foot as well, even when it is free. What frees it is that
        // its goal position is not set, not a lower weight.
        EXPECT_FLOAT_EQ(anim->GetIKPositionWeight(goal), 1);
        EXPECT_FLOAT_EQ(anim->GetIKRotationWeight(goal), 1);
        const bool pinned = goal != AvatarIKGoal::LeftFoot || c.leftFootPinned;
        const float off = Vector3::Distance(anim->GetIKPosition(goal), point->position());
        if (pinned)
            EXPECT_LT(off, 1e-4f);
        else
            EXPECT_GT(off, 0.1f);  // never set: still where goals start
    }
}

// 3 and 3.25 sit on either side of the limit and show that it is strict. "Reversing" is faster
// than that but must still leave the foot free.
INSTANTIATE_TEST_SUITE_P(Speeds, BikerLeftFoot,
                         ::testing::Values(FootCase{"Parked", 0, false, false},
                                           FootCase{"Slow", 2.9f, false, false},
                                           FootCase{"ExactlyThree", 3, false, false},
                                           FootCase{"JustAbove", 3.25f, false, true},
                                           FootCase{"Cruising", 40, false, true},
                                           FootCase{"Reversing", 6, true, false}),
                         [](const auto& info) { return info.param.label; });

// --- Passanger ---------------------------------------------------------------------------------

struct WalkCase {
    std::string label;
    bool isDestination;
    bool isMove;
    float expectedGap;  // distance left to the target in the end
    // Whether the walking animation is still on when the test ends.
    bool walkAtEnd;
};
void PrintTo(const WalkCase& c, std::ostream* os) {
    *os << c.label;
}

class PassangerWalk : public Life, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(PassangerWalk, WalksAtOnePointTwoAndStopsAsItsTargetSays) {
    const WalkCase& c = GetParam();
    GameObject* p = Spawn("People/Passenger", {0, 0.5f, 0});
    auto* pass = p->GetComponent<Passanger>();
    auto* anim = p->GetComponent<Animator>();
    // One frame before the order to walk, to show that the animation is off until then.
    Frames(1);
    EXPECT_FALSE(anim->GetBool("Walk"));
    GameObject* door = GameObject::Create("Door");
    door->transform()->SetPosition({0, 3, 6});
    // Set before the call, so the walk knows from its first frame whether to stop short.
    pass->is_destination = c.isDestination;
    int walkOffs = 0;
    bool was = false;
    // Called by its registered name, misspelling included, with the target given as an instance
    // id.
    pass->CallMethod("RunAnimaiton",
                     {Value::ObjectId(door->transform()->GetInstanceID()), Value::Bool(c.isMove)});
    EXPECT_TRUE(pass->source_stop_tag.empty());
    EXPECT_FLOAT_EQ(door->transform()->position().y, 0.5f);  // brought to the passenger's height
    EXPECT_TRUE(anim->GetBool("Walk"));
    Frames(60);
    const float walked = Vector3::Distance(p->transform()->position(), {0, 0.5f, 0});
    // 60 frames are one second, so at 1.2 units a second the passenger has covered 1.2 units, or
    // none if told not to move.
    EXPECT_NEAR(walked, c.isMove ? 1.2f : 0.0f, 0.05f);
    // Ten more seconds. The six units to the door take five seconds in all, so a walk that is
    // going to end has ended by then.
    for (int i = 0; i < 600; ++i) {
        was = anim->GetBool("Walk");
        Frames(1);
        // Counts the changes from on to off, so an animation that flickered would be caught even
        // if its final state were right.
        if (was && !anim->GetBool("Walk")) ++walkOffs;
    }
    const float gap = Vector3::Distance(p->transform()->position(), door->transform()->position());
    EXPECT_NEAR(gap, c.expectedGap, 0.03f);
    EXPECT_EQ(anim->GetBool("Walk"), c.walkAtEnd);
    EXPECT_EQ(walkOffs, c.walkAtEnd ? 0 : 1);
    // Among these cases entry stays disallowed only for a passenger who really walks to a
    // destination.
    EXPECT_EQ(pass->allow_to_enter, !(c.isDestination && c.isMove));
    if (c.isMove) {
        EXPECT_GT(p->transform()->forward().z, 0.99f);  // facing the door
    }
}

// A destination stops the passenger kStopShort away and ends the animation. A stop point is walked
// to exactly, gap 0, and leaves the animation on, as does a passenger told not to move, who stays
// 6 units away.
INSTANTIATE_TEST_SUITE_P(Targets, PassangerWalk,
                         ::testing::Values(WalkCase{"Destination", true, true,
                                                    Passanger::kStopShort, false},
                                           WalkCase{"StopPoint", false, true, 0, true},
                                           WalkCase{"NotMoving", true, false, 6, true}),
                         [](const auto& info) { return info.param.label; });

// --- Pavement walkers ----------------------------------------------------------------------------

struct WalkerCase {
    std::string templatePath;
    std::string tag;
};
void PrintTo(const WalkerCase& c, std::ostream* os) {
    *os << c.templatePath;
}

// Arc length along the square loop (0,0) (10,0) (10,10) (0,10) of a point on it, and its
// distance from the loop.
std::pair<float, float> OnLoop(const Vector3& p) {
    // The four sides are listed in walking order, so a side's index times 10 is the arc length at
    // its start.
    struct Edge {
        Vector3 a, b;
    };
    const Edge edges[] = {{{0, 0, 0}, {10, 0, 0}},
                          {{10, 0, 0}, {10, 0, 10}},
                          {{10, 0, 10}, {0, 0, 10}},
                          {{0, 0, 10}, {0, 0, 0}}};
    float best = 1e9f, arc = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector3 d = edges[i].b - edges[i].a;
        // The dot product divided by the squared side length, 100, gives the fraction along the
        // side. For (10, 0, 4) on the second side that is 40 / 100 = 0.4, and the arc is 10 * (1 +
        // 0.4) = 14.
        const float t = std::clamp(Vector3::Dot(p - edges[i].a, d) / 100.0f, 0.0f, 1.0f);
        const float off = Vector3::Distance(p, edges[i].a + d * t);
        // Strictly smaller, so at a shared corner the earlier side wins: the start corner counts
        // as 0 and not as 40.
        if (off < best) {
            best = off;
            arc = 10.0f * (float(i) + t);
        }
    }
    return {arc, best};
}

class PavementWalker : public Life, public ::testing::WithParamInterface<WalkerCase> {};

TEST_P(PavementWalker, WalksItsLoopAndStaysOutOfPlayOnceMovedAway) {
    GameObject* route = GameObject::Create("Route");
    for (Vector3 corner :
         {Vector3{0, 0, 0}, Vector3{10, 0, 0}, Vector3{10, 0, 10}, Vector3{0, 0, 10}}) {
        GameObject* pt = GameObject::Create("P");
        pt->transform()->SetPosition(corner);
        // Parents the corners in walking order, which gives them the indices 0 to 3 that `next`
        // refers to.
        pt->transform()->SetParent(route->transform());
    }
    GameObject* tpl = Resources::Load(GetParam().templatePath);
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->tag, GetParam().tag);
    auto* shape = tpl->GetComponent<CapsuleCollider>();
    ASSERT_NE(shape, nullptr);
    EXPECT_FALSE(shape->isTrigger());  // vehicles collide with it
    ASSERT_NE(tpl->GetComponent<Rigidbody>(), nullptr);
    EXPECT_FALSE(tpl->GetComponent<Rigidbody>()->isKinematic());  // a hit does not stop a car
    GameObject* walkerGo = Instantiate(tpl, {0, 0, 0}, Quaternion::identity());
    auto* walker = walkerGo->GetComponent<PedestrianWalker>();
    walker->route = route->transform();
    auto* anim = walkerGo->GetComponent<Animator>();
    // The walker stands on corner 0, so it first heads for corner 1.
    walker->next = 1;

    std::vector<int> order;
    float travelled = 0, lastArc = 0, worstOff = 0;
    for (int i = 0; i < 60 * 40; ++i) {  // 40 s: more than once round (40 m at 1.3 m/s)
        Frames(1);
        const auto [arc, off] = OnLoop(walkerGo->transform()->position());
        worstOff = std::max(worstOff, off);
        float step = arc - lastArc;
        // Going from arc 39.99 to 0.01 gives a step of -39.98, and adding the loop's 40 units
        // turns it into 0.02. The limit of -20 keeps small backward steps out, so the check below
        // still sees them.
        if (step < -20) step += 40;  // past the start corner
        EXPECT_GE(step, -1e-4f) << "walked backwards at frame " << i;
        travelled += step;
        lastArc = arc;
        // Notes the target corner only when it changes, which turns thousands of frames into a
        // short list.
        if (order.empty() || order.back() != walker->next) order.push_back(walker->next);
    }
    EXPECT_LT(worstOff, 1e-3f);
    // Allows for 0.05 s of walking, about three frames.
    EXPECT_NEAR(travelled, walker->speed * 40.0f, walker->speed * 0.05f);
    // At 1.3 units a second, 40 s cover 52 units. Corners are reached at 10, 20, 30, 40 and 50, so
    // the target changes five times.
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 0, 1, 2}));
    EXPECT_TRUE(anim->GetBool("Walk"));
    EXPECT_EQ(anim->currentState(), "Walk");
    EXPECT_FALSE(walker->outOfPlay);

    // What the vehicle's collision rules do to a pedestrian they hit.
    const Vector3 away{50000, 50000, 50000};
    walkerGo->transform()->SetPosition(away);
    Frames(60 * 5);
    EXPECT_TRUE(walker->outOfPlay);
    // An exact comparison: in five seconds neither walking nor physics may move the walker at all.
    EXPECT_EQ(walkerGo->transform()->position(), away);
    EXPECT_FALSE(anim->GetBool("Walk"));
    EXPECT_EQ(anim->currentState(), "Idle");
    EXPECT_TRUE(walkerGo->activeSelf());  // out of play, not destroyed
}

// The vehicle's collision rules (the player vehicle's `CollisionController`, reached by its
// registered name) hit a walker on its loop: the walker leaves play for good and its voice
// plays.
TEST_P(PavementWalker, HitByThePlayersVehicleLeavesPlay) {
    const TypeInfo* rules = TypeRegistry::Find("CollisionController");
    // The rules are looked up by name and not included, so this test builds without them and is
    // skipped when they are not registered.
    if (!rules) GTEST_SKIP() << "CollisionController is not in this build";
    GameObject* holder = GameObject::Create("Controller");
    holder->SetActive(false);
    auto* game = holder->AddComponent<NGameController>();
    NGameController::Instance = game;
    // Full health, so the loss from a single hit can be read off below.
    game->vehicleHealth = 1;
    // On an active object of its own, because the controller's holder is inactive.
    game->audioSource = GameObject::Create("Voices")->AddComponent<AudioSource>();
    // Clips for both voices are loaded, since the same test runs with the male and the female
    // template.
    for (int i = 1; i <= 3; ++i) {
        game->maleAudioClips.push_back(AudioClip::Load("male_voice_" + std::to_string(i)));
        game->femaleAudioClips.push_back(AudioClip::Load("female_voice_" + std::to_string(i)));
    }

    GameObject* route = GameObject::Create("Route");
    for (Vector3 corner : {Vector3{0, 0, 0}, Vector3{30, 0, 0}}) {
        GameObject* pt = GameObject::Create("P");
        pt->transform()->SetPosition(corner);
        pt->transform()->SetParent(route->transform());
    }
    GameObject* walkerGo = Spawn(GetParam().templatePath, {0, 0, 0});
    auto* walker = walkerGo->GetComponent<PedestrianWalker>();
    walker->route = route->transform();
    walker->next = 1;

    // A vehicle crossing the pavement at 15 m/s, over the walking speed limit of the rules.
    GameObject* car = GameObject::Create("Car");
    car->tag = "Car";
    // The box is 2 wide and 4 long, so it covers x from 0.5 to 2.5 with its front at z -10. At 15
    // m/s it needs about 0.67 s to reach the pavement line, by which time the walker, at 1.3 m/s,
    // is near x 0.87 and in its path.
    car->transform()->SetPosition({1.5f, 1, -12});
    auto* body = car->AddComponent<Rigidbody>();
    body->SetMass(1500);
    // There is no ground in this scene, so gravity would pull the car down before it arrived.
    body->SetUseGravity(false);
    car->AddComponent<BoxCollider>()->SetSize({2, 1.5f, 4});
    Component* hits = car->AddComponent(*rules);
    LateBinding::Set(*hits, "truckRigidBody", Value::ObjectId(body->GetInstanceID()));

    bool hit = false;
    for (int i = 0; i < 300 && !hit; ++i) {
        // Rewritten before each frame, so the car holds its speed right up to the hit.
        body->SetVelocity({0, 0, 15});
        Frames(1);
        // The route ends at x 30, so a position beyond 1000 can only mean that the rules moved the
        // walker away.
        hit = walkerGo->transform()->position().x > 1000;
    }
    ASSERT_TRUE(hit) << "the vehicle never reached the walker";
    // One hit costs 0.2. The loop ends with the first hit, so a second deduction in the same
    // contact would show up here.
    EXPECT_NEAR(game->vehicleHealth, 0.8f, 1e-6f);
    EXPECT_NE(game->audioSource->clip, nullptr);
    const Vector3 away = walkerGo->transform()->position();
    // Two more seconds, to see that the walker does not set off back to its route.
    Frames(120);
    EXPECT_TRUE(walker->outOfPlay);
    EXPECT_EQ(walkerGo->transform()->position(), away);
    EXPECT_FALSE(walkerGo->GetComponent<Animator>()->GetBool("Walk"));
}

// Named by tag because the template paths contain a slash, which is not allowed in a test name.
INSTANTIATE_TEST_SUITE_P(Templates, PavementWalker,
                         ::testing::Values(WalkerCase{"People/Pedestrian", "Pedestrain"},
                                           WalkerCase{"People/FemalePedestrian",
                                                      "FemalePedestrain"}),
                         [](const auto& info) { return info.param.tag; });

}  // namespace
}  // namespace quill::test
