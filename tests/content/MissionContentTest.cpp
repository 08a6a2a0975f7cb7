// The story missions of the gameplay scene carry every list entry their mission script reads,
// every template path in the content resolves, and every wired call reaches a registered
// method. A fault names the file, the object and the field.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"
#include "game/mission/NGameController.h"
#include "game/mission/NMissionController.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Checks that missions, template paths and wired calls in the content are complete enough for the
// scripts that use them. Part of the checks read loaded objects, through the mission components or
// the type registry; the others walk the raw JSON with WalkJson, which carries an object path and
// a field trail along for the failure message. A parameterised suite goes the other way and feeds
// the loader broken JSON, expecting a precise refusal and no leftover objects. World, Resources
// and the active scene are process-wide, so the fixtures and the wired-call test clear them before
// loading something else.
const char* const kGamePlay = "scenes/GamePlay.json";
// Compared with currentMissionType as exact strings. A type added here is at once expected in each
// of the story modes.
const std::vector<std::string> kMissionTypes = {"TruckTransport", "CarLoading", "HeliFlying",
                                                "HeliUnloading", "HeliShifting"};
// With 9 missions per mode this gives four modes: 0-8, 9-17, 18-26 and 27-35. Keep it a multiple
// of kMissionsPerMode, since the mode loop divides the two and would leave a remainder unchecked.
constexpr int kStoryMissions = 36;
constexpr int kMissionsPerMode = 9;

// Directory iteration has no defined order, so the sort keeps loading and failure output the same
// from run to run. A missing folder gives an empty list, which is why the callers also check a
// count or that the list is not empty.
std::vector<fs::path> JsonFilesUnder(const fs::path& dir) {
    std::vector<fs::path> out;
    if (!fs::exists(dir)) return out;
    for (auto& e : fs::recursive_directory_iterator(dir))
        if (e.is_regular_file() && e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}

// Climbs the parents and puts each name in front, which gives "Root/Child" for a child. `go` must
// not be null.
std::string PathOf(const GameObject* go) {
    std::string path = go->name;
    for (Transform* t = go->transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// Visits an object before its children, depth first. `fn` should leave the hierarchy alone,
// because the child list is being walked around its calls.
void ForEachObject(GameObject* root, const std::function<void(GameObject*)>& fn) {
    fn(root);
    for (Transform* child : root->transform()->children()) ForEachObject(child->gameObject(), fn);
}

class MissionContent : public ::testing::Test {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override {
        Resources::Clear();
        World::Get().Reset();
    }
    static void LoadGamePlay() {
        // Set before the load, so that whatever the scene runs while loading already sees the
        // deterministic mode.
        SceneManager::SetDeterministic(true);
        SceneManager::LoadSceneNow("GamePlay");
    }
};

// What one holder's script reads; each shortfall is reported with the holder and the field.
struct Need {
    // A fault is have < need; longer lists are fine.
    const char* field;
    size_t have, need;
};

TEST_F(MissionContent, EveryStoryMissionHasTheEntriesItsScriptReads) {
    ASSERT_NO_THROW(LoadGamePlay());
    auto* gc = FindObjectOfType<NGameController>(true);
    ASSERT_NE(gc, nullptr) << kGamePlay << ": no NGameController";
    // An assertion rather than an expectation, because the loop below indexes the list up to
    // kStoryMissions.
    ASSERT_EQ(gc->missions.size(), size_t(kStoryMissions))
        << kGamePlay << ": object '" << PathOf(gc->gameObject())
        << "', NGameController field 'missions'";

    // Remembers each mission's type for the per-mode checks after the loop. A mission skipped by
    // `continue` keeps an empty type, which matches none of the kinds there.
    std::vector<std::string> types(kStoryMissions);
    for (int i = 0; i < kStoryMissions; ++i) {
        GameObject* holder = gc->missions[i].get();
        if (!holder) {
            ADD_FAILURE() << kGamePlay << ": object '" << PathOf(gc->gameObject())
                          << "', NGameController field 'missions' entry " << i << " is empty";
            continue;
        }
        // Built after the null check because PathOf reads the holder. The messages below append
        // the quoted field name to it.
        const std::string at = std::string(kGamePlay) + ": object '" + PathOf(holder) +
                               "' (mission " + std::to_string(i) + "), NMissionController field ";
        auto* m = holder->GetComponent<NMissionController>();
        if (!m) {
            ADD_FAILURE() << kGamePlay << ": object '" << PathOf(holder)
                          << "' has no NMissionController";
            continue;
        }
        const std::string& type = m->currentMissionType;
        types[i] = type;
        EXPECT_NE(std::find(kMissionTypes.begin(), kMissionTypes.end(), type), kMissionTypes.end())
            << at << "'currentMissionType': unknown type \"" << type << "\"";

        // The waiting cars are taken from the ends of these lists, one per car after the first.
        const size_t cars = m->cars.size();
        // The first car is not a waiting one. The sizes are unsigned, so 0 - 1 would wrap to a
        // huge number without the test.
        const size_t waiting = cars > 0 ? cars - 1 : 0;
        // One spawn point per waiting car, but at least one as soon as there is a car.
        // TruckTransport needs one even with no cars. So 3 cars need 2 points, 1 car needs 1, and
        // 0 cars need 1 for TruckTransport and 0 for the other types.
        const size_t spawns = type == "TruckTransport"
                                  ? std::max<size_t>(waiting, 1)
                                  : std::max<size_t>(waiting, cars > 0 ? 1 : 0);
        // For 3 cars this asks for 3 parking points, 3 parked cars, 2 already parked cars with 2
        // positions, and 2 spawn points. One parking point is needed even without cars.
        const Need needs[] = {
            {"carParkingPoints", m->carParkingPoints.size(), std::max<size_t>(cars, 1)},
            {"parkedCars", m->parkedCars.size(), cars},
            {"alreadyParkedCars", m->alreadyParkedCars.size(), waiting},
            {"alreadyParkedCarsPositions", m->alreadyParkedCarsPositions.size(), waiting},
            {"carSpawnPositions", m->carSpawnPositions.size(), spawns},
        };
        for (const Need& n : needs)
            EXPECT_GE(n.have, n.need)
                << at << "'" << n.field << "': " << n.have << " entries, the script reads "
                << n.need << " (" << cars << " cars, type " << type << ")";

        // The length checks above do not notice an empty reference inside a list, so each entry is
        // looked at too, including those beyond the needed count. The list parameter is generic
        // because the lists need not hold the same reference type.
        auto expectEntries = [&](const char* field, const auto& list) {
            for (size_t k = 0; k < list.size(); ++k) {
                EXPECT_NE(list[k].get(), nullptr)
                    << at << "'" << field << "' entry " << k << " is empty";
            }
        };
        expectEntries("cars", m->cars);
        expectEntries("parkedCars", m->parkedCars);
        expectEntries("alreadyParkedCars", m->alreadyParkedCars);
        expectEntries("alreadyParkedCarsPositions", m->alreadyParkedCarsPositions);
        expectEntries("carSpawnPositions", m->carSpawnPositions);
        expectEntries("carParkingPoints", m->carParkingPoints);

        // The trailer template spawns the trailer, or for "HeliUnloading" the dummy helicopter;
        // the helicopter template is flown ("HeliFlying") or carried inert ("HeliShifting").
        const bool usesTrailer = type != "HeliFlying";
        const bool usesHeli = type == "HeliFlying" || type == "HeliShifting";
        const bool heliPlaced = usesHeli || type == "HeliUnloading";
        const bool trailerPlaced = usesTrailer && type != "HeliUnloading";
        EXPECT_NE(m->carParkingPrefab.get(), nullptr) << at << "'carParkingPrefab' is not set";
        if (usesTrailer) {
            EXPECT_NE(m->trailer.get(), nullptr) << at << "'trailer' is not set";
            // The expectation above does not stop the test, so the pointer is tested again before
            // it is used.
            if (m->trailer.get()) {
                EXPECT_TRUE(m->trailer->isTemplate()) << at << "'trailer' is not a template";
            }
        }
        if (usesHeli) {
            EXPECT_NE(m->heli.get(), nullptr) << at << "'heli' is not set";
            if (m->heli.get()) {
                EXPECT_TRUE(m->heli->isTemplate()) << at << "'heli' is not a template";
            }
        }
        if (trailerPlaced) {
            EXPECT_NE(m->startingTrailerPosition.get(), nullptr)
                << at << "'startingTrailerPosition' is not set";
        }
        if (heliPlaced) {
            EXPECT_NE(m->heliPosition.get(), nullptr) << at << "'heliPosition' is not set";
        }
    }

    // Each story mode plays every kind of mission, and a flight ends where the unloading starts.
    for (int mode = 0; mode < kStoryMissions / kMissionsPerMode; ++mode) {
        // `last` is inclusive: mode 1 covers 9 to 17. The set's end iterator is therefore last +
        // 1.
        const int first = mode * kMissionsPerMode, last = first + kMissionsPerMode - 1;
        const std::set<std::string> seen(types.begin() + first, types.begin() + last + 1);
        for (const std::string& type : kMissionTypes)
            EXPECT_TRUE(seen.count(type))
                << kGamePlay << ": missions " << first << "-" << last
                << " (NGameController field 'missions') have no " << type << " mission";
        for (int i = first; i <= last; ++i) {
            if (types[i] != "HeliFlying") continue;
            // The i < last test must come first. It keeps a flight at the end of a mode from being
            // paired with the next mode's first mission, and for mission 35 it prevents reading
            // types[36], which does not exist.
            EXPECT_TRUE(i < last && types[i + 1] == "HeliUnloading")
                << kGamePlay << ": mission " << i << " is HeliFlying but the next one in its mode, "
                << (i < last ? "\"" + types[i + 1] + "\"" : std::string("none")) << ", is not "
                << "HeliUnloading (NMissionController field 'currentMissionType')";
        }
    }
}

// Walks a content file's JSON, calling `fn` with the object path ("Root/Child") and the
// component/field trail that leads to each value.
void WalkJson(const json& j, const std::string& object, const std::string& field,
              const std::function<void(const json&, const std::string&, const std::string&)>& fn) {
    // Runs before the object's own name is added, so an object is reported with the path of its
    // parent, and its name appears from its members on.
    fn(j, object, field);
    if (j.is_object()) {
        std::string here = object;
        // A "name" extends the path just for something that looks like a scene object. A data
        // entry that happens to have a name leaves the path as it is.
        if (j.contains("name") && j["name"].is_string() &&
            (j.contains("components") || j.contains("children") || j.contains("template")))
            here = object.empty() ? j["name"].get<std::string>()
                                  : object + "/" + j["name"].get<std::string>();
        // An object with both "type" and "fields" is a component, and its type name starts the
        // trail afresh in place of whatever led there.
        std::string trail = field;
        if (j.contains("type") && j["type"].is_string() && j.contains("fields"))
            trail = j["type"].get<std::string>();
        for (auto& [k, v] : j.items()) {
            // These keys are containers of the file format and say nothing about the field, so
            // they are left out of the trail. A "trailer" in the fields of an NMissionController
            // gives "NMissionController.trailer", not "components.fields.trailer".
            const bool structural =
                k == "objects" || k == "children" || k == "components" || k == "fields";
            WalkJson(v, here, structural ? trail : (trail.empty() ? k : trail + "." + k), fn);
        }
    } else if (j.is_array()) {
        // Entries of an array share one trail, so a message names the list but not the index.
        for (size_t i = 0; i < j.size(); ++i) WalkJson(j[i], object, field, fn);
    }
}

TEST_F(MissionContent, EveryTemplatePathInTheContentResolves) {
    const fs::path root = ContentLoader::ContentRoot();
    // Covers the whole content root, not just scenes, since templates can refer to other
    // templates.
    const auto files = JsonFilesUnder(root);
    ASSERT_FALSE(files.empty());
    int paths = 0;
    for (const fs::path& file : files) {
        const std::string name = ContentLoader::DisplayName(file);
        json doc;
        try {
            doc = ContentLoader::ParseFile(file);
        } catch (const ContentError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        WalkJson(doc, "", "",
                 [&](const json& j, const std::string& object, const std::string& field) {
                     // One test serves both uses of the key: an object made from a template and a
                     // field that refers to one.
                     if (!j.is_object() || !j.contains("template") || !j["template"].is_string())
                         return;
                     const std::string path = j["template"];
                     ++paths;
                     // Template paths are relative to "resources" and carry no extension, so
                     // "Nowhere/Thing" means resources/Nowhere/Thing.json.
                     EXPECT_TRUE(fs::is_regular_file(root / "resources" / (path + ".json")))
                         << name << ": object '" << object << "', field '" << field
                         << "': no template \"" << path << "\" in resources";
                 });
    }
    // With no path found at all the test would have proved nothing, for example after the key was
    // renamed.
    EXPECT_GT(paths, 0);
}

// The loader refuses a file whose template path or wired call leads nowhere, wherever it stands:
// an object made from a template, a template field, a list entry, a call's method.
struct Broken {
    const char* name;
    const char* json;
    const char* message;  // the fragment naming object, field and what is wrong
};
void PrintTo(const Broken& b, std::ostream* os) {
    *os << b.name;
}

// Each fragment is searched for inside the loader's message, so it may start in the middle, as the
// "cars[0]" one does. Changing the wording in the loader means changing it here. The last case
// pins down where the fault is but not how it is worded.
const Broken kBroken[] = {
    {"ObjectTemplate", R"({"objects": [{"name": "T", "template": "Nowhere/Thing"}]})",
     "object 'T': no template \"Nowhere/Thing\""},
    {"FieldTemplate",
     R"({"objects": [{"name": "M", "components": [{"type": "NMissionController",
         "fields": {"trailer": {"template": "Nowhere/Trailer"}}}]}]})",
     "object 'M', component NMissionController, field 'trailer': no template \"Nowhere/Trailer\""},
    {"ListEntryTemplate",
     R"({"objects": [{"name": "M", "components": [{"type": "NMissionController",
         "fields": {"cars": [{"template": "Nowhere/Car"}]}}]}]})",
     "field 'cars[0]': no template \"Nowhere/Car\""},
    {"UnknownMethod",
     R"({"objects": [{"name": "B", "components": [{"type": "Button",
         "fields": {"onClick": [{"target": "B", "component": "Button", "method": "Nope"}]}}]}]})",
     "object 'B', component Button, field 'onClick[0]': Button has no method \"Nope\""},
    {"MissingCallTarget",
     R"({"objects": [{"name": "B", "components": [{"type": "Button",
         "fields": {"onClick": [{"target": "Gone", "method": "Press"}]}}]}]})",
     "object 'B', component Button, field 'onClick[0]'"},
};

class BrokenContent : public ::testing::TestWithParam<Broken> {
protected:
    void SetUp() override { World::Get().Reset(); }
    void TearDown() override {
        Resources::Clear();
        World::Get().Reset();
    }
};

TEST_P(BrokenContent, IsRefusedWithFileObjectAndField) {
    // Taken before the build, so the comparison at the end shows that a refused file leaves none
    // of its objects in the world.
    const size_t before = World::Get().objectCount();
    try {
        // The JSON is passed in already parsed, under a file name that the error message has to
        // repeat.
        ContentLoader::Build("scenes/Broken.json", json::parse(GetParam().json));
        // FAIL returns from the test, so the object count is compared after a refusal and not
        // after a build that went through.
        FAIL() << "built a broken file";
    } catch (const ContentError& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("scenes/Broken.json"), std::string::npos) << what;
        EXPECT_NE(what.find(GetParam().message), std::string::npos) << what;
    }
    EXPECT_EQ(World::Get().objectCount(), before);
}

INSTANTIATE_TEST_SUITE_P(Cases, BrokenContent, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// The loader resolves each call when it reads the file; this checks the result against the type
// registry: the call's object still holds a component whose registered type has the method, with
// an argument count the method takes, and a component named in the file is a registered type
// with that method.
struct CallCheck {
    // Total over all files passed to Loaded, so that the test can tell "all good" from "nothing
    // found".
    int calls = 0;
    // Takes one root at a time and goes through its whole tree, reading the non-static Event
    // fields of each component that has type information. Each entry of such a field's list is one
    // call and goes to Check.
    void Loaded(const std::string& file, GameObject* root) {
        ForEachObject(root, [&](GameObject* go) {
            for (const auto& c : go->components()) {
                if (!c->type()) continue;
                for (const FieldInfo* f : c->type()->AllFields()) {
                    if (f->type.kind != FieldType::Kind::Event || f->isStatic) continue;
                    const Value v = f->get(c.get());
                    const std::string at = file + ": object '" + PathOf(go) + "', component " +
                                           c->typeName() + ", field '" + f->name + "'";
                    for (size_t i = 0; i < v.list.size(); ++i) Check(at, i, v.list[i]);
                }
            }
        });
    }
    // A call is a list: entry 0 is the target, either a service name or an object reference, entry
    // 1 is the method name, and the rest are arguments. The size is asserted before entry 1 is
    // read. A failed assertion returns from this function alone, so the remaining calls are still
    // checked.
    void Check(const std::string& at, size_t index, const Value& call) {
        ++calls;
        ASSERT_GE(call.list.size(), 2u) << at << " call " << index;
        const std::string& method = call.list[1].s;
        if (call.list[0].kind == Value::Kind::String) {  // a service, found when the call runs
            const TypeInfo* service = TypeRegistry::Find(call.list[0].s);
            ASSERT_NE(service, nullptr) << at << " call " << index << ": no service type";
            EXPECT_NE(service->FindMethod(method), nullptr)
                << at << " call " << index << ": " << service->name << " has no \"" << method
                << "\"";
            return;
        }
        // The cast gives null both when the id finds no object and when the object is not a
        // component; either way the call has nothing to run on.
        auto* target = dynamic_cast<Component*>(Object::FindById(call.list[0].id));
        ASSERT_NE(target, nullptr)
            << at << " call " << index << " (" << method << "): its target is gone";
        const TypeInfo* type = TypeRegistry::Find(target->typeName());
        ASSERT_NE(type, nullptr) << at << " call " << index << ": target type not registered";
        const MethodInfo* m = type->FindMethod(method);
        ASSERT_NE(m, nullptr) << at << " call " << index << ": " << type->name
                              << " has no registered method \"" << method << "\"";
        // Without target and method, a list of three entries has one argument and a list of two
        // has none.
        const size_t args = call.list.size() - 2;
        // The counts must agree, with one exception: a call without arguments may name a method
        // that takes one parameter. A method with two parameters and no arguments given is a
        // fault.
        EXPECT_TRUE(m->params.size() == args || (args == 0 && m->params.size() == 1))
            << at << " call " << index << ": " << type->name << "." << method << " takes "
            << m->params.size() << " argument(s), the file gives " << args;
    }
};

// Works on the file's text, before anything is resolved, and covers the calls that name a
// component type. A call without "component" is skipped here and left to CallCheck. `named` is
// added to, not reset, so the caller can total several files.
void CheckNamedComponents(const fs::path& file, int& named) {
    const std::string name = ContentLoader::DisplayName(file);
    WalkJson(ContentLoader::ParseFile(file), "", "",
             [&](const json& j, const std::string& object, const std::string& field) {
                 if (!j.is_object() || !j.contains("method") || !j.contains("target") ||
                     !j.contains("component"))
                     return;
                 ++named;
                 const std::string type = j["component"], method = j["method"];
                 const TypeInfo* t = TypeRegistry::Find(type);
                 // Returns from the lambda alone, so the walk goes on to the next call in the
                 // file.
                 ASSERT_NE(t, nullptr) << name << ": object '" << object << "', field '" << field
                                       << "': call to unregistered type " << type;
                 EXPECT_NE(t->FindMethod(method), nullptr)
                     << name << ": object '" << object << "', field '" << field << "': " << type
                     << " has no registered method \"" << method << "\"";
             });
}

TEST_F(MissionContent, EveryWiredCallReachesARegisteredMethod) {
    CallCheck check;
    int named = 0;
    const fs::path root = ContentLoader::ContentRoot();
    for (const fs::path& file : JsonFilesUnder(root / "scenes")) {
        SCOPED_TRACE(file.string());
        CheckNamedComponents(file, named);
        // Each scene starts from an empty world, so a target id cannot be satisfied by an object
        // left over from the scene before.
        World::Get().Reset();
        Resources::Clear();
        try {
            SceneManager::LoadSceneNow(file.stem().string());
        } catch (const ContentError& e) {
            ADD_FAILURE() << e.what();
            continue;
        }
        const std::string name = ContentLoader::DisplayName(file);
        // Loaded walks down from the roots, so passing the active scene's roots covers its whole
        // hierarchy.
        for (GameObject* r : World::Get().RootsOf(SceneManager::GetActiveScene().handle))
            check.Loaded(name, r);
    }
    // The last scene is dropped as well, so the templates below are checked without its objects
    // around.
    World::Get().Reset();
    Resources::Clear();
    for (const fs::path& file : JsonFilesUnder(root / "resources")) {
        const auto doc = ContentLoader::ParseFile(file);
        if (!doc.is_object() || !doc.contains("objects")) continue;  // data assets
        CheckNamedComponents(file, named);
        const std::string path =
            fs::relative(file, root / "resources").replace_extension().string();
        try {
            // A null result is passed over in silence here; the EveryTemplateLoads test is the one
            // that expects a template from each such file.
            if (GameObject* t = Resources::Load(path))
                check.Loaded(ContentLoader::DisplayName(file), t);
        } catch (const ContentError& e) {
            ADD_FAILURE() << e.what();
        }
    }
    // Both counters must have moved: one proves that loaded calls were seen, the other that calls
    // naming a component were found in the files.
    EXPECT_GT(check.calls, 0);
    EXPECT_GT(named, 0);
}

}  // namespace
}  // namespace quill::test
