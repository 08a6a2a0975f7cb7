/*
 * Checks two effects of water: a body falling into a trigger volume, and the change of camera and
 * scenery when an object crosses the surface. The first runs physics frames until the dialog opens
 * or two seconds have passed. The second places the object by hand and ticks one frame per move,
 * then looks at which scenery is active and how the camera is set. The order of moves matters
 * there, because the component reacts to crossings and not to the height alone.
 */
#include <gtest/gtest.h>

#include "damageScene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Transform.h"
#include "game/mission/UnderWater.h"
#include "game/mission/WaterCollision.h"

namespace quill::test::damage {
namespace {

struct WaterCase {
    const char* tag;
    bool drowns;
};
void PrintTo(const WaterCase& c, std::ostream* os) {
    *os << c.tag;
}

class DamageWater : public DamageScene, public ::testing::WithParamInterface<WaterCase> {};

// Something falls into the water trigger; only a "Car" opens the drowned dialog.
TEST_P(DamageWater, OnlyACarFallingInOpensTheDrownedDialog) {
    OpenScene();
    GameObject* water = GameObject::Create("Sea");
    water->transform()->SetPosition({0, -3, 0});
    auto* box = water->AddComponent<BoxCollider>();
    // Centred at y -3 and 4 high, the volume spans -5 to -1. The faller's underside starts at 3.5,
    // so it drops 4.5 units to touch it, roughly 0.96 s at ordinary gravity and well within the
    // 120 frames below.
    box->SetSize({50, 4, 50});
    // As a trigger it lets the body sink through instead of holding it up like a floor.
    box->SetIsTrigger(true);
    water->AddComponent<WaterCollision>();

    GameObject* faller = GameObject::Create("Faller");
    faller->tag = GetParam().tag;
    faller->transform()->SetPosition({0, 4, 0});
    faller->AddComponent<Rigidbody>();
    faller->AddComponent<BoxCollider>()->SetSize({2, 1, 4});
    // Stops as soon as the dialog opens. Tags that must not open it run the full two seconds,
    // which gives a wrong reaction time to show.
    for (int i = 0; i < 120 && !game->drownedDialog->activeSelf(); ++i) Frames(1);
    // Supports the negative cases: a body that never fell would leave the dialog closed as well.
    EXPECT_LT(faller->transform()->position().y, 0) << "it reached the water";
    EXPECT_EQ(game->drownedDialog->activeSelf(), GetParam().drowns);
    EXPECT_FALSE(game->repairDialog->activeSelf());
}

// "TrafficCar" contains "Car", so matching on part of the tag would fail here.
INSTANTIATE_TEST_SUITE_P(Tags, DamageWater,
                         ::testing::Values(WaterCase{"Car", true}, WaterCase{"Untagged", false},
                                           WaterCase{"TrafficCar", false}),
                         [](const auto& info) { return std::string(info.param.tag); });

class DamageUnderWater : public DamageScene {
protected:
    void SetUp() override {
        DamageScene::SetUp();
        OpenScene();
        // These settings are global and the base fixture does not reset them, so this one does it
        // on both sides of a test.
        RenderSettings::Reset();
        RenderSettings::fog = true;
        RenderSettings::fogDensity = 0.02f;
        GameObject* camObject = GameObject::Create("Main Camera");
        camObject->tag = "MainCamera";
        cam = camObject->AddComponent<Camera>();
        // Neither of the two modes the component switches to, so finding it later proves the
        // camera was not touched.
        cam->clearFlags = CameraClearFlags::Depth;
        above = GameObject::Create("OutWater");
        below = GameObject::Create("UnderWater");
        diver = GameObject::Create("Player");
        look = diver->AddComponent<UnderWater>();
        look->outWaterEnvoirnment = above;
        look->underWaterEnvoirnment = below;
    }
    void TearDown() override {
        RenderSettings::Reset();
        DamageScene::TearDown();
    }
    void At(float y) {
        // Move first, then tick, so the component sees the new height within this one frame.
        diver->transform()->SetPosition({0, y, 0});
        Frames(1);
    }
    void ExpectAbove() const {
        EXPECT_TRUE(above->activeSelf());
        EXPECT_FALSE(below->activeSelf());
        EXPECT_EQ(cam->clearFlags, CameraClearFlags::Skybox);
        EXPECT_EQ(cam->farClipPlane, 500);
    }
    void ExpectBelow() const {
        EXPECT_FALSE(above->activeSelf());
        EXPECT_TRUE(below->activeSelf());
        EXPECT_EQ(cam->clearFlags, CameraClearFlags::SolidColor);
        EXPECT_EQ(cam->farClipPlane, 1000);
    }

    Camera* cam = nullptr;
    GameObject* above = nullptr;
    GameObject* below = nullptr;
    GameObject* diver = nullptr;
    UnderWater* look = nullptr;
};

TEST_F(DamageUnderWater, StartRecordsTheSkyAndFogAndSetsTheWaterColour) {
    At(20);
    EXPECT_TRUE(look->defaultFog);
    EXPECT_EQ(look->defaultFogDensity, 0.02f);
    EXPECT_EQ(look->defaultSkybox, RenderSettings::skybox);
    // The colour is already set while the object is still above the surface, before it is needed.
    EXPECT_EQ(cam->backgroundColor, (Color{0, 0.4f, 0.7f, 1}));
}

TEST_F(DamageUnderWater, SwitchesOncePerCrossingOfTheSurface) {
    At(20);
    ExpectAbove();
    // Together with the move to exactly 7 further down, this pins the comparison: 6.99 is below, 7
    // is not.
    At(6.99f);  // below the default level 7
    ExpectBelow();
    // Staying below changes nothing more, even when something else moved the scenery.
    above->SetActive(true);
    At(3);
    EXPECT_TRUE(above->activeSelf());
    At(7);  // the surface counts as above
    ExpectAbove();
    // A marker value. If the component set the camera again in a frame without a crossing, it
    // would go back to 500.
    cam->farClipPlane = 123;
    At(30);
    EXPECT_EQ(cam->farClipPlane, 123);
}

TEST_F(DamageUnderWater, AStartBelowTheSurfaceWaitsForTheFirstRise) {
    // Switched off by hand, so the check below would notice if starting under water turned it on.
    below->SetActive(false);
    At(2);
    At(1);
    EXPECT_TRUE(above->activeSelf());
    EXPECT_FALSE(below->activeSelf());
    EXPECT_EQ(cam->clearFlags, CameraClearFlags::Depth) << "untouched";
    At(8);
    ExpectAbove();
    // Only now, after a first rise, does going down switch the view; the same height did nothing
    // at the start.
    At(2);
    ExpectBelow();
}

}  // namespace
}  // namespace quill::test::damage
