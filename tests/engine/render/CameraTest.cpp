/*
 * Checks the camera's conversions between world, screen and rays, its choice of main camera, and
 * its fields as seen through reflection. The pose tests set the screen size and build a camera
 * from a table row, then run the same points through it in both directions and compare them with
 * the matrices and with plain trigonometry. Single tests cover points behind the camera and a
 * screen that changes size. Pixel coordinates depend on the global screen size, so that has to be
 * set before points are scaled.
 */
#include <cmath>
#include <ostream>

#include "RenderFixture.h"
#include "engine/core/Vector4.h"

namespace quill::test {
namespace {

struct Pose {
    const char* name;
    Vector3 position;
    Vector3 euler;
    float fov;
    bool orthographic;
    int width, height;
};
void PrintTo(const Pose& p, std::ostream* os) {
    *os << p.name;
}

// Rolled uses a portrait screen and all three angles. MapView looks straight down without
// perspective, so its field of view plays no part in the expected edges.
const Pose kPoses[] = {
    {"AtOrigin", {0, 0, 0}, {0, 0, 0}, 60, false, 1280, 720},
    {"FollowCam", {10, 5, -13}, {15, 30, 0}, 60, false, 1280, 720},
    {"Rolled", {-3, 2, 8}, {-20, 200, 35}, 45, false, 1080, 1920},
    {"WideLens", {0, 20, -15}, {50, 0, 0}, 90, false, 1920, 1080},
    {"MapView", {4, 100, 4}, {90, 0, 0}, 60, true, 1280, 720},
};

// Written for a 1280 x 720 screen, with the depth in front of the camera as the third value. They
// include the centre and two opposite corners, at depths from 0.5 to 999.
const Vector3 kScreenPoints[] = {
    {640, 360, 10}, {0, 0, 1}, {1280, 720, 250}, {50, 700, 0.5f}, {1000, 100, 999}};

class CameraPoses : public RenderTest, public ::testing::WithParamInterface<Pose> {
protected:
    // Inside this class the name Pose means this method and hides the struct, hence the auto
    // below. It also sets the screen size that Scaled reads, so it must be called first.
    Camera* Pose() {
        const auto& p = GetParam();
        Screen::width = p.width;
        Screen::height = p.height;
        Camera* c = MakeCamera("Cam", p.position, p.euler);
        c->fieldOfView = p.fov;
        c->orthographic = p.orthographic;
        return c;
    }
    // A screen point given as fractions of the screen.
    static Vector3 Scaled(Vector3 s) {
        // On the 1080 x 1920 screen the point {640, 360, 10} becomes {540, 960, 10}, still the
        // centre. Depth is a distance and is not scaled.
        return {s.x / 1280 * Screen::width, s.y / 720 * Screen::height, s.z};
    }
};

TEST_P(CameraPoses, ScreenAndWorldPointsRoundTrip) {
    Camera* c = Pose();
    // Applied from right to left: world to camera space first, then to clip space.
    const Matrix4x4 clipFromWorld = c->projectionMatrix() * c->worldToCameraMatrix();
    for (Vector3 s : kScreenPoints) {
        s = Scaled(s);
        SCOPED_TRACE(testing::Message() << s.x << ", " << s.y << ", " << s.z);
        Vector3 world = c->ScreenToWorldPoint(s);
        Vector3 back = c->WorldToScreenPoint(world);
        // The allowed error grows with depth, as float steps do: 0.001 up to a depth of 1, 0.25 at
        // 250.
        const float tol = 1e-3f * std::max(1.0f, s.z);
        EXPECT_NEAR(back.x, s.x, tol);
        EXPECT_NEAR(back.y, s.y, tol);
        EXPECT_NEAR(back.z, s.z, tol);
        // The backend's float matrices put the point on the same pixel, to a fiftieth.
        Vector4 clip = clipFromWorld * Vector4::Point(world);
        // Dividing by w gives -1 to 1 across the screen, which is then mapped to pixels: 0 becomes
        // 640 on a width of 1280. Without perspective w is 1 and the division changes nothing.
        EXPECT_NEAR((clip.x / clip.w + 1) / 2 * c->pixelWidth(), s.x, 0.02);
        EXPECT_NEAR((clip.y / clip.w + 1) / 2 * c->pixelHeight(), s.y, 0.02);
    }
}

TEST_P(CameraPoses, DepthIsDistanceAlongForwardAndEdgesMeetTheScreenEdges) {
    Camera* c = Pose();
    Transform* t = c->transform();
    for (float d : {0.5f, 7.0f, 300.0f}) {
        SCOPED_TRACE(d);
        Vector3 ahead = c->WorldToScreenPoint(t->position() + t->forward() * d);
        EXPECT_NEAR(ahead.x, c->pixelWidth() / 2.0f, 1e-2);
        EXPECT_NEAR(ahead.y, c->pixelHeight() / 2.0f, 1e-2);
        EXPECT_NEAR(ahead.z, d, 1e-3 * d);
        // Half the height visible at depth d. With a 90 degree field of view the tangent is 1, so
        // at depth 7 the top edge is 7 above the axis. An orthographic view has the same height at
        // any depth.
        const float halfH = c->orthographic ? c->orthographicSize
                                            : d * std::tan(c->fieldOfView * Mathf::Deg2Rad / 2);
        Vector3 top = c->WorldToScreenPoint(t->TransformPoint({0, halfH, d}));
        EXPECT_NEAR(top.y, c->pixelHeight(), 1e-2 * c->pixelHeight());
        // The half width is the half height times the aspect ratio, so 7 becomes about 12.4 on a
        // 16:9 screen.
        Vector3 right = c->WorldToScreenPoint(t->TransformPoint({halfH * c->aspect(), 0, d}));
        EXPECT_NEAR(right.x, c->pixelWidth(), 1e-2 * c->pixelWidth());
    }
}

TEST_P(CameraPoses, RaysStartOnTheNearPlaneAndPassThroughTheScreenPoint) {
    Camera* c = Pose();
    for (Vector3 s : kScreenPoints) {
        s = Scaled(s);
        Ray r = c->ScreenPointToRay(s);
        // The near plane is flat, so the distance is measured along forward. The straight distance
        // to the origin of an off-centre ray would be longer.
        EXPECT_NEAR(Vector3::Dot(r.origin - c->transform()->position(), c->transform()->forward()),
                    c->nearClipPlane, 1e-4);
        Vector3 far = c->ScreenToWorldPoint({s.x, s.y, 50});
        // Going along the ray by the straight distance to the far point must end on that point,
        // which holds only if the direction has unit length and is aimed correctly.
        Vector3 along = r.GetPoint(Vector3::Distance(r.origin, far));
        EXPECT_LT(Vector3::Distance(along, far), 1e-2);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CameraPoses, ::testing::ValuesIn(kPoses),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, PointsBehindTheCameraComeOutMirrored) {
    Camera* c = MakeCamera("Cam", {1, 2, 3}, {10, 40, 0});
    Transform* t = c->transform();
    Vector3 front = c->WorldToScreenPoint(t->TransformPoint({2, 1, 10}));
    // Dividing by a negative depth flips the offset from the screen centre: on a width of 1280, a
    // front x of 700 would come back as 580. The depth keeps its sign, which is how a caller can
    // tell the two apart.
    Vector3 behind = c->WorldToScreenPoint(t->TransformPoint({2, 1, -10}));
    EXPECT_NEAR(behind.x, c->pixelWidth() - front.x, 1e-2);
    EXPECT_NEAR(behind.y, c->pixelHeight() - front.y, 1e-2);
    EXPECT_NEAR(behind.z, -10, 1e-4);
    // At depth 0 the perspective division would be by zero, yet the result must stay finite.
    Vector3 onPlane = c->WorldToScreenPoint(t->TransformPoint({2, 1, 0}));
    EXPECT_TRUE(std::isfinite(onPlane.x) && std::isfinite(onPlane.y));
}

TEST_F(RenderTest, PixelSizeFollowsTheScreenSetting) {
    Camera* c = MakeCamera("Cam");
    EXPECT_EQ(c->pixelWidth(), 1280);
    EXPECT_EQ(c->pixelHeight(), 720);
    // The camera already exists here, so its size must be read from the screen at each call and
    // not kept from creation.
    Screen::width = 1080;
    Screen::height = 1920;
    EXPECT_EQ(c->pixelWidth(), 1080);
    EXPECT_FLOAT_EQ(c->aspect(), 1080.0f / 1920.0f);
}

struct MainCase {
    const char* name;
    // Per camera in scene order: tagged, camera enabled, object active.
    std::vector<std::tuple<bool, bool, bool>> cameras;
    int expected;  // index, -1 = none
};
void PrintTo(const MainCase& m, std::ostream* os) {
    *os << m.name;
}

const MainCase kMain[] = {
    {"NoCameras", {}, -1},
    {"UntaggedOnly", {{false, true, true}}, -1},
    {"OneTagged", {{false, true, true}, {true, true, true}}, 1},
    {"FirstTaggedWins", {{true, true, true}, {true, true, true}}, 0},
    {"DisabledIsSkipped", {{true, false, true}, {true, true, true}}, 1},
    {"InactiveIsSkipped", {{true, true, false}, {true, true, true}}, 1},
    {"AllOff", {{true, false, true}, {true, true, false}}, -1},
};

class MainCamera : public RenderTest, public ::testing::WithParamInterface<MainCase> {};

TEST_P(MainCamera, IsTheFirstEnabledTaggedCamera) {
    std::vector<Camera*> made;
    for (auto [tagged, enabled, active] : GetParam().cameras) {
        Camera* c = MakeCamera("Cam" + std::to_string(made.size()));
        if (tagged) c->gameObject()->tag = "MainCamera";
        c->SetEnabled(enabled);
        c->gameObject()->SetActive(active);
        // Cameras are stored in creation order, so an index in this list is the camera's place in
        // the scene order the table refers to.
        made.push_back(c);
    }
    const int i = GetParam().expected;
    // -1 must be turned into null before indexing, since the list can be empty.
    EXPECT_EQ(Camera::main(), i < 0 ? nullptr : made[i]);
}

INSTANTIATE_TEST_SUITE_P(Cases, MainCamera, ::testing::ValuesIn(kMain),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RenderTest, CameraFieldsAreReflectedUnderTheirEditorNames) {
    Camera* c = MakeCamera("Cam");
    const TypeInfo* type = TypeRegistry::Find("Camera");
    ASSERT_NE(type, nullptr);
    // The values go in through the reflected fields and are read back from the members, which
    // shows that both reach the same storage.
    type->FindField("farClipPlane")->set(c, Value::Float(500));
    type->FindField("backgroundColor")->set(c, Value::Col({0, 0.4f, 0.7f, 1}));
    type->FindField("clearFlags")->set(c, Value::Int(int(CameraClearFlags::SolidColor)));
    EXPECT_FLOAT_EQ(c->farClipPlane, 500);
    EXPECT_EQ(c->backgroundColor, (Color{0, 0.4f, 0.7f, 1}));
    EXPECT_EQ(c->clearFlags, CameraClearFlags::SolidColor);
    // The name is looked up by the enum's numeric value, so the list of names must follow the
    // numbering of the enum.
    EXPECT_EQ(type->FindField("clearFlags")->type.enumNames[int(CameraClearFlags::Skybox)],
              "Skybox");
    EXPECT_TRUE(type->FindField("pixelWidth")->readOnly);
    EXPECT_EQ(type->FindField("pixelWidth")->get(c).i, 1280);
}

}  // namespace
}  // namespace quill::test
