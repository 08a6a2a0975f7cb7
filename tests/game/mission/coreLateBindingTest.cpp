/*
 * Checks how components are found by type name and how their fields and methods are reached by
 * name, using the core scene's own mission types. The first test covers the lookups, the second
 * reading, writing and calling. The two groups fail differently: a lookup that finds nothing
 * returns null, while access to an unknown name throws std::invalid_argument.
 */
#include <stdexcept>

#include "coreScene.h"
#include "game/mission/LateBinding.h"

namespace quill::test::core {
namespace {

// The by-name links the mission parts use for components of other folders, tried on the
// mission's own types.
using CoreLateBinding = CoreScene;

TEST_F(CoreLateBinding, FindsByTypeNameAndStaticInstance) {
    NMissionController* m = AddMission({});
    // No frame follows, so the controller has not yet activated the mission holder; the searches
    // below rely on that.
    StartScene();
    EXPECT_EQ(LateBinding::Instance("NGameController"), controller);
    // The static Instance wins over the search, which would find the first controller.
    GameObject* other = GameObject::Create("OtherController");
    other->SetActive(false);
    NGameController::Instance = other->AddComponent<NGameController>();
    EXPECT_EQ(LateBinding::Find("NGameController", true), controller);
    EXPECT_EQ(LateBinding::Instance("NGameController"), NGameController::Instance.get());
    EXPECT_EQ(LateBinding::Find("NMissionController"), nullptr) << "the holder is inactive";
    // With true the search takes in inactive objects too, which is why the same name now succeeds.
    EXPECT_EQ(LateBinding::Find("NMissionController", true), m);
    EXPECT_EQ(LateBinding::Instance("NMissionController"), m) << "no Instance: the first one";
    EXPECT_EQ(LateBinding::On(missionsRoot, "NMissionController"), m);
    EXPECT_EQ(LateBinding::On(kestroCam, "NMissionController"), nullptr);
    EXPECT_EQ(LateBinding::Find("NoSuchType", true), nullptr);
    EXPECT_EQ(LateBinding::On(missionsRoot, "NoSuchType"), nullptr);
    EXPECT_EQ(LateBinding::Instance("NoSuchType"), nullptr);
}

TEST_F(CoreLateBinding, ReadsWritesAndCallsThroughTheTables) {
    NMissionController* m = AddMission({.cinimaticDelay = 2.5f});
    StartScene();
    Frames(1);
    EXPECT_FLOAT_EQ(LateBinding::FloatField(*m, "cinimaticDelay"), 2.5f);
    CarParkingPoint* point = m->carParkingPrefab->GetComponent<CarParkingPoint>();
    // The object is passed as its instance ID and has to arrive in the field as a reference to the
    // same object.
    LateBinding::Set(*point, "tempCar", Value::ObjectId(kestroCam->GetInstanceID()));
    EXPECT_EQ(point->tempCar.get(), kestroCam);
    LateBinding::Call(*controller, "SetTime", {Value::Int(1), Value::Int(5)});
    EXPECT_EQ(controller->minutes, 1);
    EXPECT_EQ(controller->seconds, 5);
    EXPECT_TRUE(controller->isTimeStart);

    // A failed read throws instead of returning 0, which could be taken for a real value.
    EXPECT_THROW(LateBinding::FloatField(*m, "noSuchField"), std::invalid_argument);
    EXPECT_THROW(LateBinding::FloatField(*m, "objective"), std::invalid_argument);
    EXPECT_THROW(LateBinding::Call(*controller, "NoSuchMethod", {}), std::invalid_argument);
}

}  // namespace
}  // namespace quill::test::core
