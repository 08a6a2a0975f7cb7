/*
 * Checks that physics components described in JSON load correctly, run, copy and fail with useful
 * errors. The tests write JSON into a temporary content folder and load it by name through the
 * scene manager or the resource loader. One yard scene serves two purposes: a table reads single
 * fields back through the type registry, and a longer test simulates the same scene to see its
 * parts work together. Another table feeds in one broken component at a time and checks the error
 * text and that no physics world is left. The content must be written before the load that reads
 * it.
 */
#include <cctype>

#include "../scene/TempContent.h"
#include "PhysicsScene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/SceneManager.h"

namespace quill::test {
namespace {

// The tests depend on several of these numbers. "Vehicle" is the ninth layer name, so it is layer
// 8, the truck's layer. The ground's top is at y = 0. The trailer's anchor, 2.5 ahead of its
// position at z = -5, puts the hitch at z = -2.5. The empty strings in layerNames keep the later
// names at their indices.
const char* kYard = R"({"objects": [
  {"name": "Settings", "components": [{"type": "Physics", "fields": {
     "gravity": [0, -20, 0],
     "layerNames": ["Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "",
                    "Vehicle"]}}]},
  {"name": "Ground", "position": [0, -0.5, 0],
   "components": [{"type": "BoxCollider", "fields": {"size": [60, 1, 60], "friction": 0.9}}]},
  {"name": "Truck", "layer": 8, "position": [0, 0.7, 0],
   "components": [
     {"type": "Rigidbody", "fields": {"mass": 1500, "drag": 0.1, "interpolation": "Interpolate",
                                      "constraints": 112, "centerOfMass": [0, -0.3, 0]}},
     {"type": "ContactProbe"}],
   "children": [
     {"name": "Body", "components": [{"type": "BoxCollider",
        "fields": {"size": [2, 0.6, 4], "center": [0, 0.5, 0]}}]},
     {"name": "Wheel", "position": [-0.8, 0, 1.5], "components": [{"type": "WheelCollider",
        "fields": {"radius": 0.45, "suspensionDistance": 0.25, "suspensionSpring.spring": 40000,
                   "suspensionSpring.targetPosition": 0.4, "sidewaysFriction.stiffness": 1.5}}]}]},
  {"name": "Trailer", "position": [0, 1.2, -5],
   "components": [
     {"type": "Rigidbody", "fields": {"mass": 800}},
     {"type": "CapsuleCollider", "fields": {"radius": 0.5, "height": 3, "direction": 2}},
     {"type": "ConfigurableJoint", "fields": {"connectedBody": "Truck", "anchor": [0, 0, 2.5],
        "xMotion": "Locked", "yMotion": "Locked", "zMotion": "Locked",
        "angularYMotion": "Limited", "angularYLimit": 60, "xDrive.spring": 10}}]},
  {"name": "Checkpoint", "position": [0, 1, 20],
   "components": [{"type": "SphereCollider", "fields": {"isTrigger": true, "radius": 2}}]},
  {"name": "Rock", "position": [5, 0.5, 0],
   "components": [{"type": "MeshCollider", "fields": {"mesh": "Cube", "convex": true}}]}
]})";

struct FieldCase {
    // A path from a root object, such as "Truck/Wheel" for a child.
    const char* object;
    const char* type;
    const char* field;
    Value expected;
};
void PrintTo(const FieldCase& f, std::ostream* os) {
    *os << f.object << "." << f.type << "." << f.field;
}

// Compares the kind first, since the kind decides which member is read. Floats and vectors get a
// tolerance because a decimal such as 0.9 changes slightly when stored in single precision; other
// kinds are compared as text. A failed ASSERT leaves only this helper, not the calling test.
void ExpectValue(const Value& got, const Value& want) {
    ASSERT_EQ(got.kind, want.kind) << got.ToString();
    switch (want.kind) {
        case Value::Kind::Float:
            EXPECT_NEAR(got.f, want.f, 1e-5);
            break;
        case Value::Kind::Vector3:
            for (int i = 0; i < 3; ++i) EXPECT_NEAR(got.v[i], want.v[i], 1e-5) << i;
            break;
        default:
            EXPECT_EQ(got.ToString(), want.ToString());
    }
}

class Yard : public PhysicsScene, public ::testing::WithParamInterface<FieldCase> {
protected:
    void SetUp() override {
        // The base fixture is set up before the load, which already creates physics components.
        PhysicsScene::SetUp();
        content_.Write("scenes/Yard.json", kYard);
        SceneManager::LoadSceneNow("Yard");
    }
    // A member and not a local of SetUp, so the content folder lasts through the test body.
    TempContent content_;
};

// Goes through the registry's getter and not the component's own accessors, so it covers the
// registered field names as well as the loaded values. No frame runs, so these are the values as
// loaded. Each pointer is asserted before the next step uses it.
TEST_P(Yard, FieldsAreRead) {
    const FieldCase& f = GetParam();
    GameObject* go = GameObject::Find(f.object);
    ASSERT_NE(go, nullptr);
    const TypeInfo* type = TypeRegistry::Find(f.type);
    ASSERT_NE(type, nullptr);
    Component* c = go->GetComponent(*type);
    ASSERT_NE(c, nullptr);
    const FieldInfo* field = type->FindField(f.field);
    ASSERT_NE(field, nullptr);
    ExpectValue(field->get(c), f.expected);
}

// Enum fields written as names in the JSON come back as integers: "Interpolate" reads as 1. Some
// rows check values the yard does not set: forwardFriction.stiffness is 1, angularXMotion is Free,
// and automaticCenterOfMass is false on a body that was given a centerOfMass.
const FieldCase kFields[] = {
    {"Ground", "BoxCollider", "size", Value::Vec3({60, 1, 60})},
    {"Ground", "BoxCollider", "friction", Value::Float(0.9)},
    {"Truck", "Rigidbody", "mass", Value::Float(1500)},
    {"Truck", "Rigidbody", "drag", Value::Float(0.1)},
    {"Truck", "Rigidbody", "interpolation", Value::Int(1)},
    {"Truck", "Rigidbody", "constraints", Value::Int(112)},
    {"Truck", "Rigidbody", "centerOfMass", Value::Vec3({0, -0.3f, 0})},
    {"Truck", "Rigidbody", "automaticCenterOfMass", Value::Bool(false)},
    {"Truck/Body", "BoxCollider", "center", Value::Vec3({0, 0.5f, 0})},
    {"Truck/Wheel", "WheelCollider", "radius", Value::Float(0.45)},
    {"Truck/Wheel", "WheelCollider", "suspensionSpring.spring", Value::Float(40000)},
    {"Truck/Wheel", "WheelCollider", "suspensionSpring.targetPosition", Value::Float(0.4)},
    {"Truck/Wheel", "WheelCollider", "sidewaysFriction.stiffness", Value::Float(1.5)},
    {"Truck/Wheel", "WheelCollider", "forwardFriction.stiffness", Value::Float(1)},
    {"Trailer", "CapsuleCollider", "direction", Value::Int(2)},
    {"Trailer", "ConfigurableJoint", "anchor", Value::Vec3({0, 0, 2.5f})},
    {"Trailer", "ConfigurableJoint", "xMotion", Value::Int(int(JointMotion::Locked))},
    {"Trailer", "ConfigurableJoint", "angularYMotion", Value::Int(int(JointMotion::Limited))},
    {"Trailer", "ConfigurableJoint", "angularXMotion", Value::Int(int(JointMotion::Free))},
    {"Trailer", "ConfigurableJoint", "angularYLimit", Value::Float(60)},
    {"Trailer", "ConfigurableJoint", "xDrive.spring", Value::Float(10)},
    {"Checkpoint", "SphereCollider", "isTrigger", Value::Bool(true)},
    {"Rock", "MeshCollider", "mesh", Value::String("Cube")},
};

// Joins object and field and replaces other characters, so "Truck/Wheel" with
// "suspensionSpring.spring" becomes Truck_Wheel_suspensionSpring_spring. The component type is
// left out, so rows for the same field name on two components of one object would clash, and gtest
// refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Fields, Yard, ::testing::ValuesIn(kFields), [](const auto& info) {
    std::string n = std::string(info.param.object) + "_" + info.param.field;
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
});

// The loaded scene runs: settings applied, every part in the world, the truck settles on its
// one wheel (rotation frozen), the trailer hangs on the truck, and the truck reaches the
// checkpoint.
TEST_F(PhysicsScene, LoadedSceneRuns) {
    TempContent content;
    content.Write("scenes/Yard.json", kYard);
    SceneManager::LoadSceneNow("Yard");
    // The ids checked below are read after this first frame, when each part must have its
    // counterpart in the world.
    Frames(1);
    // Gravity is checked twice: as the static setting written by the Physics component, and as the
    // value the simulated world uses.
    EXPECT_EQ(Physics::gravity.y, -20);
    EXPECT_EQ(PhysicsSystem::Get().world().Gravity().y, -20);
    EXPECT_EQ(LayerMask::NameToLayer("Vehicle"), 8);

    GameObject* truck = GameObject::Find("Truck");
    auto* truckBody = truck->GetComponent<Rigidbody>();
    auto* wheel = GameObject::Find("Truck/Wheel")->GetComponent<WheelCollider>();
    auto* joint = GameObject::Find("Trailer")->GetComponent<ConfigurableJoint>();
    EXPECT_NE(truckBody->bodyId(), kNoId);
    EXPECT_EQ(GameObject::Find("Truck/Body")->GetComponent<BoxCollider>()->attachedRigidbody(),
              truckBody);
    EXPECT_EQ(GameObject::Find("Ground")->GetComponent<BoxCollider>()->attachedRigidbody(),
              nullptr);
    EXPECT_NE(wheel->wheelId(), kNoId);
    EXPECT_NE(joint->jointId(), kNoId);
    EXPECT_EQ(joint->connectedBody(), truckBody);
    EXPECT_NE(GameObject::Find("Rock")->GetComponent<MeshCollider>()->colliderId(), kNoId);
    // Triggers count in overlap queries. The query sphere spans y = 0.5 to 1.5 and so clears the
    // ground's top at 0, which leaves the checkpoint as the one result.
    EXPECT_EQ(Physics::OverlapSphere({0, 1, 20}, 0.5f).size(), 1u);  // the checkpoint

    // Gives the wheel time to settle on the ground and the joint time to prove it holds.
    Frames(50);
    EXPECT_TRUE(wheel->isGrounded());
    // Trailer held at the hitch: its anchor stays on the truck's.
    Vector3 anchor, connected;
    joint->GetAnchors(anchor, connected);
    EXPECT_LT((anchor - connected).magnitude(), 0.05f);
    // FreezeRotation (112): one wheel off-centre, yet the truck stays level.
    EXPECT_LT(Quaternion::Angle(truck->transform()->rotation(), Quaternion::identity()), 0.01f);

    // Empties the shared log, so the search below finds only calls caused by the move.
    TakeLog();
    // Puts the truck's box, whose centre is 0.5 higher at y = 1.5, inside the checkpoint's sphere
    // of radius 2. The probe sits on the Truck and the shape on its child Body, so the object with
    // the Rigidbody must hear of its child's contact.
    truck->transform()->SetPosition({0, 1, 20});
    Frames(2);
    const auto log = TakeLog();
    // Searches instead of comparing the whole log, because the move may cause other contact calls
    // too.
    EXPECT_NE(std::find(log.begin(), log.end(), "Truck.OnTriggerEnter(Checkpoint)"), log.end());
}

// Copies made from a template carry every setting and get bodies of their own.
TEST_F(PhysicsScene, InstantiatedCopiesCarryTheirSettings) {
    TempContent content;
    content.Write("resources/Props/Crate.json", R"({"objects": [{"name": "Crate",
        "components": [{"type": "Rigidbody", "fields": {"mass": 30, "angularDrag": 2}},
                       {"type": "BoxCollider", "fields": {"size": [1, 2, 1]}}]}]})");
    GameObject* ground = Make("Ground", {0, -0.5f, 0});
    Box(ground, {20, 1, 20});
    // The name leaves out the resources folder and the .json ending.
    GameObject* crate = Resources::Load("Props/Crate");
    ASSERT_NE(crate, nullptr);
    // The copies are 4 apart in x and 1 wide, so they fall from their different heights without
    // touching each other.
    GameObject* a = Instantiate(crate, {-2, 3, 0}, Quaternion::identity());
    GameObject* b = Instantiate(crate, {2, 6, 0}, Quaternion::identity());
    Frames(100);
    for (GameObject* copy : {a, b}) {
        auto* body = copy->GetComponent<Rigidbody>();
        EXPECT_EQ(body->mass(), 30);
        EXPECT_EQ(body->angularDrag(), 2);
        EXPECT_EQ(copy->GetComponent<BoxCollider>()->size().y, 2);
        // The ground's top is at 0 and the crate is 2 high, so its centre rests at 1 only if the
        // size also reached the physics shape.
        EXPECT_NEAR(copy->transform()->position().y, 1, 0.05f);  // resting on the ground
    }
    // Equal ids would mean that both copies drive one simulated body.
    EXPECT_NE(a->GetComponent<Rigidbody>()->bodyId(), b->GetComponent<Rigidbody>()->bodyId());
}

struct BadField {
    const char* name;
    const char* component;  // JSON of one component
    const char* message;    // a fragment the error must contain
};
void PrintTo(const BadField& b, std::ostream* os) {
    *os << b.name;
}

class BadPhysicsContent : public PhysicsScene, public ::testing::WithParamInterface<BadField> {};

TEST_P(BadPhysicsContent, NamesFileObjectAndField) {
    TempContent content;
    // The row's component is pasted in as the only one on 'Thing', so the error can come from
    // nowhere else in the scene.
    content.Write("scenes/Bad.json",
                  std::string(R"({"objects": [{"name": "Thing", "components": [)") +
                      GetParam().component + "]}]}");
    try {
        SceneManager::LoadSceneNow("Bad");
        // Reached when nothing was thrown; FAIL also returns from the test, so the check for a
        // leftover world is skipped then.
        FAIL() << "loaded a broken scene";
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
    }
    // The object and perhaps its component existed by the time the field was refused, yet the
    // failed load must leave no world.
    EXPECT_EQ(PhysicsSystem::Get().worldIfAny(), nullptr) << "nothing stays behind";
}

// The first row spells out the whole message with file, object, component and field; the others
// match from the field onwards. Several values lie just past a limit: mass 0 where it must be
// above 0, direction 3 where 2 is the last axis, and 33 layer names, "0" to "32", where 32 are
// allowed.
const BadField kBad[] = {
    {"ZeroMass", R"({"type": "Rigidbody", "fields": {"mass": 0}})",
     "scenes/Bad.json: object 'Thing', component Rigidbody, field 'mass': Rigidbody.mass must be "
     "> 0"},
    {"VelocityIsNotContent", R"({"type": "Rigidbody", "fields": {"velocity": [1, 0, 0]}})",
     "field 'velocity': field is read-only"},
    {"UnknownMotion", R"({"type": "ConfigurableJoint", "fields": {"xMotion": "Sideways"}})",
     "field 'xMotion': unknown name \"Sideways\""},
    {"ConnectedToNothing", R"({"type": "ConfigurableJoint", "fields": {"connectedBody": "Nope"}})",
     "field 'connectedBody': no object \"Nope\""},
    {"UnknownMesh", R"({"type": "MeshCollider", "fields": {"mesh": "Teapot"}})",
     "field 'mesh': MeshCollider.mesh: no built-in mesh \"Teapot\""},
    {"NegativeBox", R"({"type": "BoxCollider", "fields": {"size": [1, -1, 1]}})",
     "field 'size': BoxCollider.size must be >= 0"},
    {"SpringPastItsTravel",
     R"({"type": "WheelCollider", "fields": {"suspensionSpring.targetPosition": 2}})",
     "field 'suspensionSpring.targetPosition': WheelCollider.suspensionSpring.targetPosition "
     "must be within 0..1"},
    {"CapsuleAxis", R"({"type": "CapsuleCollider", "fields": {"direction": 3}})",
     "field 'direction': CapsuleCollider.direction must be 0 (x), 1 (y) or 2 (z)"},
    {"TooManyLayers", R"({"type": "Physics", "fields": {"layerNames": [
        "0","1","2","3","4","5","6","7","8","9","10","11","12","13","14","15","16","17","18",
        "19","20","21","22","23","24","25","26","27","28","29","30","31","32"]}})",
     "field 'layerNames': layerNames: at most 32 layers"},
};

INSTANTIATE_TEST_SUITE_P(Cases, BadPhysicsContent, ::testing::ValuesIn(kBad),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quill::test
