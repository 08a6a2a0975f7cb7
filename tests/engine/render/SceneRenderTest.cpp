/*
 * Builds small scenes of materials, lines, cameras and cube renderers and checks what the render
 * system makes of them. Settings go in through components, scene files or the static render
 * settings. The results are read either from a view built directly for one camera or, after a
 * world tick, from the frames that the recording backend keeps. Materials, render settings and the
 * type registry are reached through statics, so a material that a test names must have been
 * created or be loadable before a renderer asks for it.
 */
#include <ostream>

#include "../scene/TempContent.h"
#include "RenderFixture.h"
#include "engine/core/Time.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"

namespace quill::test {
namespace {

// The material is looked up by name, so a test that passes its own name calls Material::Create
// first. An unknown name makes Material::Load throw std::invalid_argument.
MeshRenderer* Box(const std::string& name, const std::string& material = "Default-Material") {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<MeshFilter>()->mesh = Mesh::Primitive(PrimitiveType::Cube);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(Material::Load(material));
    return r;
}

// ---- materials ----

TEST_F(RenderTest, MaterialsAreSharedAndARendererChangesOnlyItsOwnCopy) {
    Material::Create("Road")->mainTexture = "asphalt";
    MeshRenderer* a = Box("A", "Road");
    MeshRenderer* b = Box("B", "Road");
    EXPECT_EQ(a->sharedMaterial(), b->sharedMaterial());
    // The first call to material() gives A a copy of its own, and the later call must return that
    // same copy. Renderer B keeps the shared one, which is why its colour is still white below.
    MaterialPtr own = a->material();
    own->color = Color::red();
    own->SetTextureOffset("_MainTex", {0, 0.25f});
    EXPECT_EQ(a->material(), own);
    EXPECT_EQ(own->name, "Road (Instance)");
    // The copy's display name gains a suffix, while assetName() still gives the name of the
    // material it came from.
    EXPECT_EQ(own->assetName(), "Road");
    EXPECT_EQ(own->mainTexture, "asphalt");
    EXPECT_EQ(own->GetTextureOffset("_MainTex"), (Vector2{0, 0.25f}));
    EXPECT_EQ(b->sharedMaterial()->color, Color::white());
    // Loading by name returns the shared material. Its offset must still be zero, or the write to
    // A's copy would have leaked into it.
    EXPECT_EQ(Material::Load("Road")->mainTextureOffset, Vector2::zero());
    // Checked before the next call, which adds a warning on purpose: setting a property the
    // material lacks warns and does not throw.
    EXPECT_TRUE(warnings.empty());
    own->SetTextureOffset("_BumpMap", {1, 1});
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Material 'Road (Instance)' has no texture property '_BumpMap'"),
              std::string::npos)
        << warnings[0];
}

TEST_F(RenderTest, MaterialFilesAreReadAndUnknownNamesAreErrors) {
    TempContent content;
    // Empties the cache so that the loads below read the files written here and not a material
    // kept from earlier.
    Material::ClearCache();
    content.Write("resources/Materials/Dome.json", R"({"color": "#336699", "mainTexture": "sky",
        "mainTextureScale": [2, 1], "renderQueue": 1000, "shader": "Unlit"})");
    MaterialPtr dome = Material::Load("Dome");
    EXPECT_EQ(dome->color, *Color::FromHex("#336699"));
    EXPECT_EQ(dome->mainTexture, "sky");
    EXPECT_EQ(dome->mainTextureScale, (Vector2{2, 1}));
    EXPECT_EQ(dome->renderQueue, 1000);
    EXPECT_EQ(dome->shader, "Unlit");
    EXPECT_EQ(Material::Load("Dome"), dome);
    // A name with no material is std::invalid_argument, while a file that exists but cannot be
    // read properly is a ContentError, as in the table below.
    EXPECT_THROW(Material::Load("Dmoe"), std::invalid_argument);
    // Each pair is a file's text and a part of the message it must cause. In the last one, 1e400
    // is beyond the range of a double (about 1.8e308), and column 17 is where the number starts.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"colour": "#336699"})", "resources/Materials/Bad.json: unknown key \"colour\""},
        {R"({"color": ["red", 0, 0]})", "\"color\" must be \"#RRGGBB\" or [r, g, b(, a)]"},
        {R"({"renderQueue": 1.5})", "\"renderQueue\" must be an integer"},
        {R"({"mainTextureOffset": [1]})", "\"mainTextureOffset\" must be [x, y]"},
        {R"({"renderQueue": 1e400})",
         "Bad.json: not valid JSON: line 1, column 17: number overflow parsing '1e400'"},
    };
    for (auto [text, message] : bad) {
        // The same file is rewritten for each case with no cache clearing between, so a failed
        // load must not leave a "Bad" material behind for the next pass to find.
        content.Write("resources/Materials/Bad.json", text);
        try {
            Material::Load("Bad");
            // ADD_FAILURE lets the loop go on to the remaining texts, where FAIL would leave the
            // test.
            ADD_FAILURE() << "read a broken material: " << text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << e.what();
        }
    }
    Material::ClearCache();
}

// ---- lines ----

TEST_F(RenderTest, LinesHoldPointsWidthsAndColours) {
    GameObject* go = GameObject::Create("Guide");
    auto* line = go->AddComponent<LineRenderer>();
    EXPECT_EQ(line->positions, (std::vector<Vector3>{Vector3::zero(), Vector3::forward()}));
    // Raising the count from the two default points appends a zero point. SetPosition itself does
    // not grow the list, so index 3 below is out of range.
    line->SetPositionCount(3);
    EXPECT_EQ(line->GetPosition(2), Vector3::zero());
    line->SetPosition(0, {1, 0, 0});
    line->SetPosition(1, {1, 0, 10});
    line->SetPosition(2, {5, 0, 10});
    EXPECT_THROW(line->SetPosition(3, {}), std::out_of_range);
    line->SetWidth(0.5f, 2);
    line->SetColors(Color::green(), Color::clear());
    // The bounds of the points are widened on every side by half the larger width, here 2 / 2 = 1.
    // The points span x 1..5, y 0 and z 0..10, which gives (0, -1, -1) to (6, 1, 11).
    Bounds b = line->bounds();
    EXPECT_EQ(b.min(), (Vector3{0, -1, -1}));
    EXPECT_EQ(b.max(), (Vector3{6, 1, 11}));
    // In local space the points move with the object.
    line->useWorldSpace = false;
    // Point 2 is stored as (5, 0, 10), so the object's height of 3 puts it at (5, 3, 10) in the
    // world.
    go->transform()->SetPosition({0, 3, 0});
    EXPECT_EQ(line->WorldPositions()[2], (Vector3{5, 3, 10}));
}

TEST_F(RenderTest, SceneContentSetsMeshesMaterialsAndLines) {
    TempContent content;
    content.Write("scenes/Props.json", R"({"objects": [
        {"name": "Cone", "components": [
            {"type": "MeshFilter", "fields": {"mesh": "Cylinder"}},
            {"type": "MeshRenderer", "fields": {"materials": ["Default-Material"],
                                                 "shadowCastingMode": "Off"}}]},
        {"name": "Rope", "components": [{"type": "LineRenderer", "fields": {
            "positions": [[0, 0, 0], [0, 5, 0]], "startWidth": 0.1, "endWidth": 0.1,
            "startColor": "#FF0000", "useWorldSpace": false}}]}]})");
    SceneManager::LoadSceneNow("Props");
    auto* cone = GameObject::Find("Cone");
    // The mesh name in the file resolves to the same shared mesh that Mesh::Primitive returns, so
    // comparing the pointers is enough.
    EXPECT_EQ(cone->GetComponent<MeshFilter>()->mesh, Mesh::Primitive(PrimitiveType::Cylinder));
    auto* r = cone->GetComponent<MeshRenderer>();
    EXPECT_EQ(r->sharedMaterial(), Material::Load("Default-Material"));
    EXPECT_EQ(r->shadowCastingMode, ShadowCastingMode::Off);
    auto* rope = GameObject::Find("Rope")->GetComponent<LineRenderer>();
    EXPECT_EQ(rope->positionCount(), 2);
    EXPECT_EQ(rope->startColor, Color::red());
    EXPECT_FALSE(rope->useWorldSpace);

    content.Write("scenes/Bad.json", R"({"objects": [{"name": "Cone", "components": [
        {"type": "MeshFilter", "fields": {"mesh": "Cilinder"}}]}]})");
    try {
        SceneManager::LoadSceneNow("Bad");
        FAIL() << "loaded a scene naming a missing mesh";
    } catch (const ContentError& e) {
        // The message has to lead to the mistake: object, component, field and the misspelt value.
        EXPECT_NE(std::string(e.what()).find(
                      "object 'Cone', component MeshFilter, field 'mesh': no mesh \"Cilinder\""),
                  std::string::npos)
            << e.what();
    }
}

// ---- fog and sky ----

TEST_F(RenderTest, FogAndSkyTogglesReachEveryView) {
    Camera* cam = MakeCamera("Main");
    MaterialPtr noSky = Material::Create("NoSkybox");
    // Kept for the second look below and for the comparison after Reset().
    const MaterialPtr defaultSky = RenderSettings::skybox;
    ASSERT_NE(defaultSky, nullptr);
    EXPECT_EQ(defaultSky->name, "Default-Skybox");
    const TypeInfo* type = TypeRegistry::Find("RenderSettings");
    ASSERT_NE(type, nullptr);
    EXPECT_FALSE(type->create);  // statics only

    struct Look {
        bool fog;
        MaterialPtr sky;
        CameraClearFlags clear;
        float far;
    };
    // Going under water and back up, as the water switch does.
    const Look looks[] = {{true, noSky, CameraClearFlags::SolidColor, 1000},
                          {false, defaultSky, CameraClearFlags::Skybox, 500}};
    for (const Look& l : looks) {
        // Fog is set through the registered field, as content or tools naming it by text would. It
        // is a static, so there is no instance to pass.
        type->FindField("fog")->set(nullptr, Value::Bool(l.fog));
        RenderSettings::skybox = l.sky;
        cam->clearFlags = l.clear;
        cam->farClipPlane = l.far;
        // The tick produces the frame, so the settings must be in place before it. The newest
        // frame is the one at the back.
        World::Get().Tick(kFrame);
        ASSERT_EQ(rec->frames().back().views.size(), 1u);
        const auto& v = rec->frames().back().views[0];
        EXPECT_EQ(v.fog, l.fog);
        EXPECT_EQ(v.skybox, l.sky->name);
        EXPECT_EQ(v.clearFlags, l.clear);
        EXPECT_EQ(v.farClipPlane, l.far);
    }
    RenderSettings::fogColor = Color::blue();
    RenderSettings::fogDensity = 0.2f;
    // Fog colour and density are checked on a view built directly, which needs no tick.
    RenderView view = RenderSystem::Get().BuildView(*cam);
    EXPECT_EQ(view.fogColor, Color::blue());
    EXPECT_FLOAT_EQ(view.fogDensity, 0.2f);
    RenderSettings::Reset();
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::skybox, defaultSky);
}

// ---- the null backend ----

TEST_F(RenderTest, NullBackendRecordsWhatEachCameraWouldDraw) {
    rec->countDraws = true;
    Camera* main = MakeCamera("Main");
    main->depth = 1;
    Camera* map = MakeCamera("MapCam");
    map->depth = -1;
    map->cullingMask = ~(1 << 8);  // the map leaves out layer 8

    // Main counts Truck and Marker, so 2 renderers, and the map loses Marker to its mask, so 1.
    // Hidden is disabled, Gone inactive, ShadowOnly casts shadows without being drawn, and
    // NoFilter has no mesh. Guide draws with its two default points, but Dot has a single point
    // and makes no line.
    Box("Truck");
    Box("Marker")->gameObject()->layer = 8;
    Box("Hidden")->SetEnabled(false);
    Box("Gone")->gameObject()->SetActive(false);
    Box("ShadowOnly")->shadowCastingMode = ShadowCastingMode::ShadowsOnly;
    GameObject::Create("NoFilter")->AddComponent<MeshRenderer>();
    GameObject::Create("Guide")->AddComponent<LineRenderer>();
    GameObject::Create("Dot")->AddComponent<LineRenderer>()->SetPositionCount(1);

    World::Get().Tick(kFrame);
    World::Get().Tick(kFrame);
    ASSERT_EQ(rec->frames().size(), 2u);
    const auto& frame = rec->frames().back();
    EXPECT_EQ(frame.frame, Time::frameCount);
    ASSERT_EQ(frame.views.size(), 2u);
    EXPECT_EQ(frame.views[0].cameraName, "MapCam");  // lower depth first
    EXPECT_EQ(frame.views[0].renderers, 1);
    EXPECT_EQ(frame.views[0].lines, 1);
    EXPECT_EQ(frame.views[1].cameraName, "Main");
    EXPECT_EQ(frame.views[1].renderers, 2);
    EXPECT_EQ(frame.views[1].lines, 1);

    // Without counting (the headless game) the cameras are still recorded, nothing is gathered.
    rec->countDraws = false;
    World::Get().Tick(kFrame);
    ASSERT_EQ(rec->frames().back().views.size(), 2u);
    EXPECT_EQ(rec->frames().back().views[1].cameraName, "Main");
    EXPECT_EQ(rec->frames().back().views[1].renderers, 0);
    EXPECT_EQ(rec->frames().back().views[1].lines, 0);

    map->SetEnabled(false);
    World::Get().Tick(kFrame);
    EXPECT_EQ(rec->frames().back().views.size(), 1u);
    // Two ticks at first, one without counting and one with the map camera off make 4.
    EXPECT_EQ(rec->framesDrawn(), 4);
    // Five ticks more than the backend keeps, so the oldest frames must have been dropped for the
    // size to match.
    for (size_t i = 0; i < NullRenderBackend::kKeptFrames + 5; ++i) World::Get().Tick(kFrame);
    EXPECT_EQ(rec->frames().size(), NullRenderBackend::kKeptFrames);
}

TEST_F(RenderTest, ViewsSortMeshesByRenderQueueAndCarryTheirPose) {
    Camera* cam = MakeCamera("Main");
    Material::Create("Glass")->renderQueue = 3000;
    Material::Create("Steel")->renderQueue = 2000;
    // Glass is made first but has the higher queue, so steel coming first in the draws shows that
    // 2000 sorts before 3000 whatever the order of creation.
    MeshRenderer* glass = Box("Window", "Glass");
    MeshRenderer* steel = Box("Frame", "Steel");
    steel->transform()->SetPosition({1, 2, 3});
    RenderView v = RenderSystem::Get().BuildView(*cam);
    ASSERT_EQ(v.draws.size(), 2u);
    EXPECT_EQ(v.draws[0].renderer, steel->GetInstanceID());
    EXPECT_EQ(v.draws[1].renderer, glass->GetInstanceID());
    EXPECT_EQ(v.draws[0].model.GetPosition(), (Vector3{1, 2, 3}));
    EXPECT_EQ(steel->bounds().center, (Vector3{1, 2, 3}));
    EXPECT_EQ(v.view, cam->worldToCameraMatrix());
}

}  // namespace
}  // namespace quill::test
