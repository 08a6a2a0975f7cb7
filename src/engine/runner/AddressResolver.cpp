/*
 * Carries out what an Address asks for against the running game: reading a value, comparing it,
 * writing it, or finding an object or a position. Resolve turns the root into a Node, and StepInto
 * moves that Node one segment at a time, following references on the way. Roots without a Node,
 * such as pref and log, are handled directly in Read, Holds and Write. A Node remembers where its
 * value lives so that Write can put it back. Bad marks a mistake in the scenario, Failed a problem
 * met in the running game.
 */
#include "engine/runner/AddressResolver.h"

#include <stdexcept>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/runner/AddressError.h"
#include "engine/runner/ScenarioFailure.h"
#include "engine/runner/ScenarioHooks.h"
#include "engine/runner/ScenarioValues.h"
#include "engine/runner/SceneSearch.h"
#include "engine/runner/ValueJson.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"

namespace quill {

using nlohmann::json;

// Where resolving an address got to, and where that value lives so it can be written back.
struct AddressResolver::Node {
    // Says which of the members below count: object for Object, component and object for
    // Component, value and type for Value, data for Json.
    enum class Kind { Object, Component, Value, Json };
    // None means there is no value to write back: objects, components and parts of session values.
    enum class Home { None, Field, ObjectProperty, Session };

    Kind kind = Kind::Value;
    std::string place;  // the address up to here, for messages
    GameObject* object = nullptr;
    Component* component = nullptr;
    Value value;
    FieldType type;
    json data;  // Json: session values

    Home home = Home::None;
    Component* owner = nullptr;  // Field (nullptr for a static field)
    const FieldInfo* field = nullptr;
    std::string property;  // ObjectProperty: activeSelf, name, ...; Session: the field
    bool readOnly = false;
    // For "points[2].y" on a list of vectors: 2, then the index of y. Empty when the value is the
    // whole field.
    std::vector<int> path;  // list items and vector members below the field
};

namespace {

using Node = AddressResolver::Node;

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

const TypeInfo& TransformType() {
    // Looked up once, so Transform has to be registered before the first call; a null result is
    // kept and throws every time.
    static const TypeInfo* t = TypeRegistry::Of<Transform>();
    if (!t) throw std::logic_error("Transform is not registered");
    return *t;
}

const TypeInfo& RegisteredType(const std::string& name) {
    const TypeInfo* t = TypeRegistry::Find(name);
    if (!t) throw ScenarioFailure::Bad("unknown type " + Quote(name));
    return *t;
}

// Reads the field at once and keeps a pointer to f for the write later, so f has to outlive the
// Node. With a null owner, as for static fields, get receives null.
Node FieldNode(Component* owner, const FieldInfo& f, const std::string& place) {
    Node n;
    n.kind = Node::Kind::Value;
    n.place = place;
    n.value = f.get(owner);
    n.type = f.type;
    n.home = Node::Home::Field;
    n.owner = owner;
    n.field = &f;
    n.readOnly = f.readOnly;
    return n;
}

Node PropertyNode(GameObject* go, const std::string& prop, Value v, FieldType::Kind kind,
                  const std::string& place) {
    Node n;
    n.kind = Node::Kind::Value;
    n.place = place;
    n.object = go;
    n.value = std::move(v);
    n.type = FieldType(kind);
    n.home = Node::Home::ObjectProperty;
    n.property = prop;
    // Write has no branch for this property and relies on the flag to turn it away.
    n.readOnly = prop == "activeInHierarchy";
    return n;
}

// The object's own properties and its transform's; false when `name` is neither.
bool ObjectMember(Node& n, GameObject* go, const std::string& name, const std::string& place) {
    using K = FieldType::Kind;
    // The object's own names win over Transform fields of the same name, which are tried last.
    if (name == "activeSelf") {
        n = PropertyNode(go, name, Value::Bool(go->activeSelf()), K::Bool, place);
    } else if (name == "activeInHierarchy") {
        n = PropertyNode(go, name, Value::Bool(go->activeInHierarchy()), K::Bool, place);
    } else if (name == "name") {
        n = PropertyNode(go, name, Value::String(go->name), K::String, place);
    } else if (name == "tag") {
        n = PropertyNode(go, name, Value::String(go->tag), K::String, place);
    } else if (name == "layer") {
        n = PropertyNode(go, name, Value::Int(go->layer), K::Int, place);
    } else if (const FieldInfo* f = TransformType().FindField(name)) {
        n = FieldNode(go->transform(), *f, place);
    } else {
        return false;
    }
    return true;
}

// home and path describe a field, so they are cleared; left in place, Write could store into the
// field the object was reached through.
void ToObject(Node& n, GameObject* go) {
    n.kind = Node::Kind::Object;
    n.object = go;
    n.component = nullptr;
    n.home = Node::Home::None;
    n.path.clear();
}

void ToComponent(Node& n, Component* c) {
    n.kind = Node::Kind::Component;
    n.component = c;
    n.object = c->gameObject();
    n.home = Node::Home::None;
    n.path.clear();
}

// A reference value continues on what it points at.
void Follow(Node& n) {
    using K = FieldType::Kind;
    if (n.kind != Node::Kind::Value ||
        (n.type.kind != K::GameObject && n.type.kind != K::Component))
        return;
    Object* o = n.value.id ? Object::FindById(n.value.id) : nullptr;
    if (!o) throw ScenarioFailure::Failed(n.place + " is none");
    if (auto* go = dynamic_cast<GameObject*>(o)) {
        ToObject(n, go);
    } else if (auto* c = dynamic_cast<Component*>(o)) {
        ToComponent(n, c);
    } else {
        throw ScenarioFailure::Failed(n.place + " is neither an object nor a component");
    }
}

json PrefJson(const std::string& key) {
    // Must come first: for an absent key the probes below would each get their two defaults back,
    // and it would pass for a float.
    if (!PlayerPrefs::HasKey(key)) return nullptr;
    // A key holds one type and reading it as another gives the default, so two different
    // defaults that come back unchanged give the type away.
    if (PlayerPrefs::GetInt(key, 0) == PlayerPrefs::GetInt(key, 1)) return PlayerPrefs::GetInt(key);
    if (PlayerPrefs::GetString(key, "a") == PlayerPrefs::GetString(key, "b"))
        return PlayerPrefs::GetString(key);
    return double(PlayerPrefs::GetFloat(key));
}

const FieldInfo* ListenerVolume() {
    const TypeInfo* t = TypeRegistry::Find("AudioListener");
    const FieldInfo* f = t ? t->FindField("volume") : nullptr;
    // A non-static field is useless without an instance, because Read and Write call it with a
    // null owner. On null they turn to the audio hooks.
    return f && f->isStatic ? f : nullptr;
}

std::vector<json> JournalEntries() {
    auto& hook = ScenarioHooks::Get().journal;
    if (!hook) throw ScenarioFailure::NotBuilt("the service journal");
    return hook();
}

// Writes `leaf` at `path` inside `whole` (list items, vector members).
void Replace(Value& whole, const std::vector<int>& path, size_t at, const Value& leaf) {
    // The end of the path, or an empty path, takes the leaf whole. For path {2, 1} on a list of
    // vectors the first call enters item 2, the second sets v[1] there and leaves the other
    // members alone.
    if (at == path.size()) {
        whole = leaf;
    } else if (whole.kind == Value::Kind::List) {
        Replace(whole.list[size_t(path[at])], path, at + 1, leaf);
    } else {
        whole.v[path[at]] = float(leaf.AsNumber());
    }
}

}  // namespace

// Gives the instance id to store in a reference field. The text after an optional "obj:" is a path
// and nothing more: "A/B.c" means an object named "B.c", with no property steps.
uint64_t AddressResolver::LookupReference(const std::string& text, const FieldType& type) {
    std::string path = text.rfind("obj:", 0) == 0 ? text.substr(4) : text;
    std::vector<std::string> names;
    try {
        names = Address::SplitObjectPath(path);
    } catch (const AddressError& e) {
        // Converted here because Write would otherwise take the AddressError for a setter that
        // threw and report Failed.
        throw ScenarioFailure::Bad(e.what());
    }
    GameObject* go = SceneSearch::FindPath(names);
    if (!go) throw ScenarioFailure::Failed("no object " + Quote(path));
    if (type.kind == FieldType::Kind::GameObject) return go->GetInstanceID();
    const TypeInfo* info = type.componentInfo();
    Component* c = info ? SceneSearch::ComponentOn(*go, *info) : nullptr;
    if (!c)
        throw ScenarioFailure::Failed(Quote(path) + " has no " +
                                      (info ? info->name : std::string("such component")));
    return c->GetInstanceID();
}

// Finds the starting Node for the root, then walks the remaining segments. Nothing is kept between
// calls, so the same address can reach another object after the scene changes.
AddressResolver::Node AddressResolver::Resolve(const Address& a) const {
    Node n;
    // Index of the first segment still to walk; a static field uses up segment 0.
    size_t first = 0;
    switch (a.root) {
        case AddressRoot::Type: {
            const TypeInfo& t = RegisteredType(a.name);
            n.place = a.name;
            if (!a.segments.empty() && a.segments[0].kind == AddressSegment::Kind::Field) {
                // Statics are looked for before any instance, so "Type.field" works with no such
                // component in the scene.
                const FieldInfo* f = t.FindField(a.segments[0].name);
                if (f && f->isStatic) {
                    n = FieldNode(nullptr, *f, a.name + "." + f->name);
                    first = 1;
                    break;
                }
            }
            // A missing index means the first component. count then tells apart a scene with none
            // of the type from an index past the last one, as in "no Enemy[5] in the scene (2
            // there)".
            int index = a.index.value_or(0), count = 0;
            Component* c = SceneSearch::NthComponent(t, index, &count);
            if (!c) {
                if (count == 0) throw ScenarioFailure::Failed("no " + t.name + " in the scene");
                throw ScenarioFailure::Failed("no " + t.name + "[" + std::to_string(index) +
                                              "] in the scene (" + std::to_string(count) +
                                              " there)");
            }
            if (a.index) n.place += "[" + std::to_string(index) + "]";
            ToComponent(n, c);
            break;
        }
        case AddressRoot::Object: {
            GameObject* go = SceneSearch::FindPath(a.path);
            if (!go) throw ScenarioFailure::Failed("no object " + Quote(a.name));
            n.place = "obj:" + a.name;
            ToObject(n, go);
            break;
        }
        case AddressRoot::Player: {
            auto& hook = ScenarioHooks::Get().player;
            if (!hook) throw ScenarioFailure::NotBuilt("the player lookup");
            GameObject* go = hook();
            if (!go) throw ScenarioFailure::Failed("there is no player vehicle now");
            n.place = "player";
            ToObject(n, go);
            break;
        }
        case AddressRoot::Session: {
            auto& hook = ScenarioHooks::Get().sessionGet;
            if (!hook) throw ScenarioFailure::NotBuilt("the session record");
            n.kind = Node::Kind::Json;
            n.place = "session." + a.name;
            try {
                n.data = hook(a.name);
            } catch (const std::invalid_argument& e) {
                throw ScenarioFailure::Bad(e.what());
            }
            n.home = Node::Home::Session;
            n.property = a.name;
            break;
        }
        default:
            // Read, Holds and Write settle these roots themselves. ObjectAt and PositionAt do not,
            // so their callers have to rule out addresses such as pref.Key.
            throw std::logic_error(std::string("no object behind a ") + AddressRootName(a.root) +
                                   " address");
    }
    for (size_t i = first; i < a.segments.size(); ++i) StepInto(n, a.segments[i]);
    return n;
}

void AddressResolver::StepInto(Node& n, const AddressSegment& seg) {
    using SK = AddressSegment::Kind;
    // Before the step, not after it: a reference at the end of an address stays a Value, which
    // lets Write replace the reference instead of what it points at.
    Follow(n);
    // Built before the cases overwrite n, and kept apart from n.place so that errors can still
    // name the last good place.
    const std::string place =
        n.place + (seg.kind == SK::Field       ? "." + seg.name
                   : seg.kind == SK::Component ? ":" + seg.name
                                               : "[" + std::to_string(seg.index) + "]");
    switch (n.kind) {
        case Node::Kind::Object:
        case Node::Kind::Component: {
            GameObject* go = n.object;
            if (seg.kind == SK::Component) {
                const TypeInfo& t = RegisteredType(seg.name);
                // A ":Type" step works from a component as well, by way of its object, so
                // "Enemy:Collider" picks a neighbour on the same object.
                Component* c = SceneSearch::ComponentOn(*go, t);
                if (!c) throw ScenarioFailure::Failed(Quote(go->name) + " has no " + t.name);
                n.place = place;
                ToComponent(n, c);
                return;
            }
            if (seg.kind == SK::Index) throw ScenarioFailure::Bad(n.place + " takes no [i]");
            if (n.kind == Node::Kind::Component) {
                Component* c = n.component;
                // The component's own field goes first, so one called "name" hides the object's
                // name.
                const FieldInfo* f = c->type() ? c->type()->FindField(seg.name) : nullptr;
                if (f) {
                    n = FieldNode(c, *f, place);
                    return;
                }
                if (ObjectMember(n, go, seg.name, place)) return;
                throw ScenarioFailure::Bad(c->typeName() + " has no field " + Quote(seg.name));
            }
            if (ObjectMember(n, go, seg.name, place)) return;
            // On an object, a field of the first component that has one by that name.
            for (const auto& c : go->components()) {
                const FieldInfo* f =
                    c->alive() && c->type() ? c->type()->FindField(seg.name) : nullptr;
                if (f) {
                    n = FieldNode(c.get(), *f, place);
                    return;
                }
            }
            // Failed, while a component's unknown field above is Bad: which components an object
            // carries is only known while running.
            throw ScenarioFailure::Failed(Quote(go->name) + " has no component with a field " +
                                          Quote(seg.name));
        }
        case Node::Kind::Value: {
            if (n.type.kind == FieldType::Kind::List) {
                if (seg.kind != SK::Index)
                    throw ScenarioFailure::Bad(n.place + " is a list; it takes [i]");
                size_t size = n.value.list.size();
                // The cast turns a negative index into a huge one, so this one test covers both
                // ends.
                if (size_t(seg.index) >= size)
                    throw ScenarioFailure::Failed(n.place + " has " + std::to_string(size) +
                                                  " items, no [" + std::to_string(seg.index) + "]");
                // The item belongs to n.value and the element type is reached through n.type, so
                // both are copied out before those are overwritten.
                Value item = n.value.list[size_t(seg.index)];
                FieldType element = *n.type.element;
                n.value = std::move(item);
                n.type = std::move(element);
                n.path.push_back(seg.index);
                n.place = place;
                return;
            }
            int member = seg.kind == SK::Field ? ValueJson::MemberIndex(n.type.kind, seg.name) : -1;
            if (member < 0)
                throw ScenarioFailure::Bad(n.place + " is a " + n.type.Describe() + "; it has no " +
                                           place.substr(n.place.size()));
            // From here on the Node is a single float, while home, owner and field still name the
            // whole vector's field, which is what Write needs.
            n.value = Value::Float(n.value.v[member]);
            n.type = FieldType(FieldType::Kind::Float);
            n.path.push_back(member);
            n.place = place;
            return;
        }
        case Node::Kind::Json: {
            json next;
            if (seg.kind == SK::Index && n.data.is_array() && size_t(seg.index) < n.data.size()) {
                next = n.data[size_t(seg.index)];
            } else if (seg.kind == SK::Field && n.data.is_object() && n.data.contains(seg.name)) {
                next = n.data[seg.name];
            } else if (seg.kind == SK::Field && n.data.is_array() && seg.name.size() == 1 &&
                       std::string("xyzw").find(seg.name[0]) < n.data.size()) {
                // x, y, z and w read items 0 to 3 of an array. For w on three items, find gives 3,
                // which is not below the size; another letter gives npos and fails too.
                next = n.data[std::string("xyzw").find(seg.name[0])];
            } else {
                throw ScenarioFailure::Failed(n.place + " (" + n.data.dump() + ") has no " +
                                              place.substr(n.place.size()));
            }
            n.data = std::move(next);
            n.place = place;
            n.home = Node::Home::None;  // parts of a session value are read-only
            return;
        }
    }
}

json AddressResolver::NodeJson(const Node& n, bool enumNames) {
    switch (n.kind) {
        case Node::Kind::Object:
            return n.object->name;
        case Node::Kind::Component:
            return n.component->name();
        case Node::Kind::Json:
            return n.data;
        case Node::Kind::Value:
            if (enumNames && n.value.kind == Value::Kind::Int && !n.type.enumNames.empty() &&
                n.value.i >= 0 && size_t(n.value.i) < n.type.enumNames.size())
                return n.type.enumNames[size_t(n.value.i)];
            return ValueJson::ToJson(n.value);
    }
    return nullptr;
}

json AddressResolver::LogJson() const {
    json lines = json::array();
    if (logLines_)
        for (const std::string& l : *logLines_) lines.push_back(l);
    return lines;
}

json AddressResolver::Read(const Address& a) const {
    switch (a.root) {
        case AddressRoot::Pref:
            return PrefJson(a.name);
        case AddressRoot::Has:
            return PlayerPrefs::HasKey(a.name);
        case AddressRoot::Scene:
            return SceneManager::GetActiveScene().name;
        case AddressRoot::Time:
            return a.name == "timeScale" ? double(Time::timeScale) : Time::time;
        case AddressRoot::Audio: {
            // The static field wins over the hook, in the same order as in Write, so a volume that
            // was set is read back from the same place.
            if (const FieldInfo* f = ListenerVolume()) return f->get(nullptr).AsNumber();
            auto& hook = ScenarioHooks::Get().audioVolumeGet;
            if (!hook) throw ScenarioFailure::NotBuilt("the listener volume");
            return double(hook());
        }
        case AddressRoot::Log:
        case AddressRoot::NoLog:
            return LogJson();
        case AddressRoot::Journal:
            return JournalEntries();
        case AddressRoot::Quit:
            return Application::quitRequested();
        default:
            return NodeJson(Resolve(a), true);
    }
}

// Log and journal roots search a list for a match; the other roots compare a single value. why may
// be null; for log and journal it is written only on a mismatch.
bool AddressResolver::Holds(const Address& a, const json& expected, std::string* why) const {
    auto lines = [&] {
        return logLines_ ? std::vector<std::string>(logLines_->begin(), logLines_->end())
                         : std::vector<std::string>{};
    };
    switch (a.root) {
        case AddressRoot::Log:
        case AddressRoot::NoLog: {
            std::vector<std::string> all = lines();
            size_t found = 0;
            // Compared as JSON, so a line has to equal the whole expected text; a part of it is
            // not enough and a number never matches.
            for (; found < all.size(); ++found)
                if (json(all[found]) == expected) break;
            bool present = found < all.size();
            // Log wants the line present and NoLog wants it absent, so ok means that both sides
            // agree: nolog with no match is false == false, hence true.
            bool ok = (a.root == AddressRoot::Log) == present;
            if (!ok && why) {
                if (present) {
                    *why = "expected no log line " + expected.dump() + ", got one (line " +
                           std::to_string(found + 1) + " of " + std::to_string(all.size()) + ")";
                } else {
                    *why = "expected a log line " + expected.dump() + ", got none among " +
                           std::to_string(all.size()) + " lines" +
                           (all.empty() ? "" : " (last: " + json(all.back()).dump() + ")");
                }
            }
            return ok;
        }
        case AddressRoot::Journal: {
            std::vector<json> entries = JournalEntries();
            for (const json& e : entries)
                if (JsonContainsAll(e, expected)) return true;
            if (why)
                *why = "expected a journal entry with " + expected.dump() + ", got none among " +
                       std::to_string(entries.size()) + " entries";
            return false;
        }
        case AddressRoot::Type:
        case AddressRoot::Object:
        case AddressRoot::Player:
        case AddressRoot::Session: {
            // The form of the expectation picks the form of an enum: a text is compared with the
            // name, a number with the number.
            json actual = NodeJson(Resolve(a), expected.is_string());
            return ScenarioValuesEqual(expected, actual, why);
        }
        default:
            return ScenarioValuesEqual(expected, Read(a), why);
    }
}

void AddressResolver::Write(const Address& a, const json& v) const {
    switch (a.root) {
        case AddressRoot::Pref:
            if (v.is_null()) {
                PlayerPrefs::DeleteKey(a.name);
            } else if (v.is_number_integer()) {
                PlayerPrefs::SetInt(a.name, v.get<int>());
            } else if (v.is_string()) {
                PlayerPrefs::SetString(a.name, v.get<std::string>());
            } else {
                throw ScenarioFailure::Bad("a pref takes an integer, a text or null");
            }
            return;
        case AddressRoot::Time:
            // The order matters: get<double> throws on a text, so is_number is asked first. Zero
            // is allowed.
            if (a.name != "timeScale" || !v.is_number() || v.get<double>() < 0)
                throw ScenarioFailure::Bad("only time.timeScale can be set, to a number >= 0");
            Time::timeScale = v.get<float>();
            return;
        case AddressRoot::Audio: {
            if (!v.is_number()) throw ScenarioFailure::Bad("the volume is a number");
            if (const FieldInfo* f = ListenerVolume()) {
                f->set(nullptr, Value::Float(v.get<double>()));
                return;
            }
            auto& hook = ScenarioHooks::Get().audioVolumeSet;
            if (!hook) throw ScenarioFailure::NotBuilt("the listener volume");
            hook(v.get<float>());
            return;
        }
        case AddressRoot::Session: {
            auto& hook = ScenarioHooks::Get().sessionSet;
            if (!hook) throw ScenarioFailure::NotBuilt("the session record");
            // Resolve only yields copies of session parts, and sessionSet takes a field name, so
            // there is no way to store one part.
            if (!a.segments.empty())
                throw ScenarioFailure::Bad("a session field is set as a whole");
            try {
                hook(a.name, v);
            } catch (const std::invalid_argument& e) {
                throw ScenarioFailure::Bad(e.what());
            }
            return;
        }
        case AddressRoot::Type:
        case AddressRoot::Object:
        case AddressRoot::Player:
            break;
        default:
            throw ScenarioFailure::Bad(std::string(AddressRootName(a.root)) + " cannot be set");
    }

    Node n = Resolve(a);
    // The flag survives index and member steps, so an item or member of a read-only field is
    // refused as well.
    if (n.readOnly) throw ScenarioFailure::Bad(n.place + " is read-only");
    try {
        if (n.home == Node::Home::ObjectProperty) {
            Value x = ValueJson::FromJson(v, n.type, n.place);
            if (n.property == "activeSelf") {
                n.object->SetActive(x.b);
            } else if (n.property == "name") {
                n.object->name = x.s;
            } else if (n.property == "tag") {
                n.object->tag = x.s;
            } else if (n.property == "layer") {
                n.object->layer = int(x.i);
            }
            return;
        }
        if (n.home != Node::Home::Field)
            throw ScenarioFailure::Bad(n.place + " names an object; set one of its fields");
        // LookupReference lets a reference field be set from an object path given as text.
        Value leaf = ValueJson::FromJson(v, n.type, n.place, LookupReference);
        // set takes a whole field, so for a part the field is read again, changed in one spot and
        // stored back. Setting position.x to 5 reads the position, replaces x and writes all three
        // members, with y and z as they were.
        Value whole = n.path.empty() ? leaf : n.field->get(n.owner);
        if (!n.path.empty()) Replace(whole, n.path, 0, leaf);
        n.field->set(n.owner, whole);
    } catch (const std::invalid_argument& e) {
        throw ScenarioFailure::Bad(n.place + ": " + e.what());
    } catch (const ScenarioFailure&) {
        // Passed on untouched, so that a Bad or Failed from LookupReference keeps its kind and
        // text.
        throw;
    } catch (const std::exception& e) {
        World::LogException("setting " + n.place, e.what());
        throw ScenarioFailure::Failed("setting " + n.place + " threw: " + e.what());
    }
}

// Follows a final reference, so a field that points to an object or component will do. A component
// gives the object it sits on.
GameObject* AddressResolver::ObjectAt(const Address& a) const {
    Node n = Resolve(a);
    Follow(n);
    if (n.kind == Node::Kind::Object || n.kind == Node::Kind::Component) return n.object;
    throw ScenarioFailure::Bad(n.place + " is a " + n.type.Describe() + ", not an object");
}

// Accepts an object or component, whose transform supplies the position, a Vector3 value, or a
// session array of three numbers, so [1, 0, 2.5] gives x 1, y 0, z 2.5.
Vector3 AddressResolver::PositionAt(const Address& a) const {
    Node n = Resolve(a);
    Follow(n);
    if (n.kind == Node::Kind::Object || n.kind == Node::Kind::Component)
        return n.object->transform()->position();
    if (n.kind == Node::Kind::Value && n.value.kind == Value::Kind::Vector3)
        return n.value.AsVector3();
    if (n.kind == Node::Kind::Json && n.data.is_array() && n.data.size() == 3 &&
        n.data[0].is_number() && n.data[1].is_number() && n.data[2].is_number())
        return {n.data[0].get<float>(), n.data[1].get<float>(), n.data[2].get<float>()};
    throw ScenarioFailure::Bad(n.place + " is not a position");
}

}  // namespace quill
