/*
 * Turns JSON content into game objects and finds the folder that content lives in. A Builder works
 * in two passes: BuildObject walks the tree, creating objects and components and noting each one,
 * then SetAllFields converts and assigns the field values, when every path in the file can be
 * resolved. Any mistake ends the build with a ContentError that names the file, object, component
 * and field, and what was built so far is destroyed. The remaining functions read files below a
 * content root that is shared by the whole process and can be replaced, and read secrets from
 * files with owner-only permissions.
 */
#include "engine/scene/ContentLoader.h"

#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/JsonError.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace quill {

using nlohmann::json;

namespace {

// TRUCKGAME_CONTENT when set; else share/truckgame beside the program's bin/ folder (an
// install, and the build tree, whose share/truckgame links to the sources' content); else
// content/ in the working folder. No path of the machine that built it is kept.
std::filesystem::path FindShippedContent() {
    // A variable set to an empty text counts as unset. A set one is returned as it is, without a
    // test that the folder exists.
    if (const char* env = std::getenv("TRUCKGAME_CONTENT"); env && *env)
        return std::filesystem::path(env);
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two steps up from the executable: /opt/game/bin/run gives /opt/game/share/truckgame. If
        // the link cannot be read or that folder is absent, the working folder's content/ is the
        // answer.
        const std::filesystem::path share = exe.parent_path().parent_path() / "share/truckgame";
        if (std::filesystem::is_directory(share, ec)) return share;
    }
    return std::filesystem::path("content");
}

// The static is filled at the first call, so the search runs once. The reference is what lets
// SetContentRoot replace the value.
std::filesystem::path& contentRoot() {
    static std::filesystem::path root = FindShippedContent();
    return root;
}

// Words for "expected ..., got ..." messages. Signed and unsigned integers share one word, because
// the parser's choice between them means nothing to whoever wrote the file.
const char* JsonKind(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "bool";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "integer";
        case json::value_t::number_float:
            return "number";
        case json::value_t::string:
            return "text";
        case json::value_t::array:
            return "list";
        case json::value_t::object:
            return "object";
        default:
            return "value";
    }
}

// Where in the file we are, for messages.
struct Place {
    std::string file;
    std::string object;
    std::string component;
    std::string field;
    std::string Describe() const {
        std::string s = file;
        if (!object.empty()) s += ": object '" + object + "'";
        if (!component.empty()) s += ", component " + component;
        if (!field.empty()) s += ", field '" + field + "'";
        return s;
    }
};

[[noreturn]] void Fail(const Place& at, const std::string& what) {
    throw ContentError(at.Describe() + ": " + what);
}

// One entry per object written in the file; objects that come from inside a template have none.
// The source points into the parsed document, which must outlive the Builder.
struct BuiltObject {
    GameObject* go;
    std::string path;
    const json* source;
};

class Builder {
public:
    Builder(std::string file) : file_(std::move(file)) {}

    // Returns the top-level objects in file order. A Builder serves one run, since its lists are
    // not cleared afterwards.
    std::vector<GameObject*> Run(const json& doc) {
        Place top{file_, "", "", ""};
        if (!doc.is_object()) Fail(top, "expected an object with \"objects\"");
        // Unknown keys are errors here and at the levels below, so a misspelt key is reported
        // instead of being silently ignored. "name" is accepted but not used.
        for (auto& [k, v] : doc.items())
            if (k != "objects" && k != "name") Fail(top, "unknown key \"" + k + "\"");
        if (!doc.contains("objects") || !doc["objects"].is_array())
            Fail(top, "\"objects\" must be a list");
        std::vector<GameObject*> roots;
        try {
            for (const json& o : doc["objects"]) roots.push_back(BuildObject(o, nullptr, ""));
            // Runs only after all objects exist, because a field may refer by path to an object
            // that stands later in the file.
            SetAllFields();
        } catch (...) {
            // Finished roots are in the local list and a root still under construction is in
            // orphans_, so no root is in both. The exception then goes on to the caller unchanged.
            for (GameObject* r : roots) World::Get().DestroyImmediate(r);
            for (GameObject* r : orphans_) World::Get().DestroyImmediate(r);
            throw;
        }
        return roots;
    }

private:
    // Creates one object and, through recursion, everything below it. Parents are noted in built_
    // before their children, and field values are left for SetAllFields.
    GameObject* BuildObject(const json& o, Transform* parent, const std::string& parentPath) {
        // Until the name is known a question mark stands for it: a nameless child of "Truck" is
        // reported as "Truck/?".
        Place at{file_, parentPath.empty() ? "?" : parentPath + "/?", "", ""};
        if (!o.is_object()) Fail(at, std::string("expected an object, got ") + JsonKind(o));
        if (!o.contains("name") || !o["name"].is_string()) Fail(at, "\"name\" must be text");
        std::string name = o["name"];
        std::string path = parentPath.empty() ? name : parentPath + "/" + name;
        at.object = path;
        static const std::set<std::string> keys = {"name",     "tag",      "layer", "active",
                                                   "position", "rotation", "scale", "components",
                                                   "children", "template"};
        for (auto& [k, v] : o.items())
            if (!keys.count(k)) Fail(at, "unknown key \"" + k + "\"");

        GameObject* go;
        if (o.contains("template")) {
            if (!o["template"].is_string()) Fail(at, "\"template\" must be a resource path");
            // The template already decides the object's parts. Name, tag, layer, active state and
            // transform can still be given and are applied to the copy below.
            if (o.contains("components") || o.contains("children"))
                Fail(at, "an object made from a template takes no components or children here");
            GameObject* tpl = LoadTemplate(o["template"], at);
            go = World::Get().CloneSuspended(tpl, parent);
            // The copy takes the name from this file, so that paths and messages match what is
            // written here.
            go->name = name;
        } else {
            go = World::Get().CreateSuspended(name);
            if (parent) go->transform()->SetParent(parent, false);
        }
        // A root stays in orphans_ from here until it is complete, so a throw in between leaves it
        // where Run can destroy it. Children are not listed, as they hang below their root.
        if (!parent) orphans_.push_back(go);
        if (o.contains("tag")) {
            if (!o["tag"].is_string()) Fail(at, "\"tag\" must be text");
            go->tag = o["tag"];
        }
        if (o.contains("layer")) {
            // The integer test comes first, so the comparisons only ever see a number. Both 0 and
            // 31 are accepted.
            if (!o["layer"].is_number_integer() || o["layer"] < 0 || o["layer"] > 31)
                Fail(at, "\"layer\" must be an integer 0 to 31");
            go->layer = o["layer"];
        }
        if (o.contains("active")) {
            if (!o["active"].is_boolean()) Fail(at, "\"active\" must be true or false");
            go->SetActive(o["active"].get<bool>());
        }
        Transform* t = go->transform();
        // The three transform values are local, relative to the parent. Rotation is written as
        // Euler angles, and a key left out keeps what the new object or the template copy has.
        if (o.contains("position")) t->SetLocalPosition(Vec3(o["position"], at, "position"));
        if (o.contains("rotation"))
            t->SetLocalRotation(Quaternion::Euler(Vec3(o["rotation"], at, "rotation")));
        if (o.contains("scale")) t->SetLocalScale(Vec3(o["scale"], at, "scale"));

        // Noted before the children are built, which keeps the list in the order of the file with
        // parents first. ResolvePath depends on that order when two objects share a path.
        built_.push_back({go, path, &o});
        if (o.contains("components")) {
            if (!o["components"].is_array()) Fail(at, "\"components\" must be a list");
            for (const json& c : o["components"]) AddComponent(go, c, at);
        }
        if (o.contains("children")) {
            if (!o["children"].is_array()) Fail(at, "\"children\" must be a list");
            for (const json& c : o["children"]) BuildObject(c, t, path);
        }
        // The object is complete, so from now on the caller's list of roots is responsible for it.
        // Nothing may throw between this and the return.
        if (!parent) orphans_.pop_back();
        return go;
    }

    // Checks the type and all field names before the component is added; the values wait for
    // SetAllFields. The place is taken by value because the component's name is written into it.
    void AddComponent(GameObject* go, const json& c, Place at) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
            Fail(at, "each component needs a \"type\"");
        std::string type = c["type"];
        at.component = type;
        for (auto& [k, v] : c.items())
            if (k != "type" && k != "enabled" && k != "fields")
                Fail(at, "unknown key \"" + k + "\"");
        const TypeInfo* info = TypeRegistry::Find(type);
        if (!info) Fail(at, "unknown component type");
        if (type == "Transform") Fail(at, "the transform is given by position, rotation and scale");
        // A registered type without a create function can be looked up by name but not placed on
        // an object.
        if (!info->create) Fail(at, "this type cannot be added to an object");
        if (c.contains("fields")) {
            if (!c["fields"].is_object()) Fail(at, "\"fields\" must be an object");
            for (auto& [k, v] : c["fields"].items()) {
                const FieldInfo* f = info->FindField(k);
                if (!f) {
                    at.field = k;
                    Fail(at, "unknown field");
                }
                if (f->readOnly) {
                    at.field = k;
                    Fail(at, "field is read-only");
                }
            }
        }
        Component* comp = go->AddComponent(*info);
        if (c.contains("enabled")) {
            if (!c["enabled"].is_boolean()) Fail(at, "\"enabled\" must be true or false");
            comp->SetEnabled(c["enabled"].get<bool>());
        }
        // Queued even when there are no fields; SetAllFields skips such entries. The stored place
        // already names the object and the component.
        pending_.push_back({comp, &c, at});
    }

    // Components are handled in the order they were added. Within one component the fields follow
    // the sorted keys of the JSON object, not the order in the file, so a setter must not count on
    // another field being set first.
    void SetAllFields() {
        for (auto& p : pending_) {
            if (!p.source->contains("fields")) continue;
            const TypeInfo* info = p.comp->type();
            for (auto& [k, v] : (*p.source)["fields"].items()) {
                Place at = p.at;
                at.field = k;
                // Not tested for null, relying on AddComponent having refused unknown and
                // read-only names.
                const FieldInfo* f = info->FindField(k);
                Value val = ToValue(v, f->type, at);
                // Only the setter is wrapped, to give its exceptions the place in the file.
                // ToValue stays outside, as its own errors already carry one.
                try {
                    f->set(p.comp, val);
                } catch (const std::exception& e) {
                    Fail(at, e.what());
                }
            }
        }
    }

private:
    Vector3 Vec3(const json& j, const Place& at, const char* key) {
        if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() ||
            !j[2].is_number())
            Fail(at, std::string("\"") + key + "\" must be [x, y, z]");
        return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
    }

    // Returns the template itself, not a copy: BuildObject clones it, while a field that refers to
    // a template keeps the template's id.
    GameObject* LoadTemplate(const std::string& path, const Place& at) {
        try {
            GameObject* tpl = Resources::Load(path);
            if (!tpl) Fail(at, "no template \"" + path + "\" in resources");
            return tpl;
        } catch (const ContentError& e) {
            // A mistake inside the template file is raised again with the place that asked for the
            // template, so the message shows both ends.
            Fail(at, std::string("template \"") + path + "\": " + e.what());
        }
    }

    // Exact paths of this file win over objects inside templates. With duplicate paths the first
    // one built is returned, so later namesakes cannot be reached this way.
    GameObject* ResolvePath(const std::string& path, const Place& at) {
        for (auto& b : built_)
            if (b.path == path) return b.go;
        // Objects inside an instantiated template are reachable by path too.
        for (auto& b : built_) {
            if (!b.source->contains("template")) continue;
            // The slash is part of the comparison: with "Truck" built, "Truck/Wheel" matches and
            // looks for "Wheel", while "Trucks/Wheel" does not match.
            if (path.compare(0, b.path.size() + 1, b.path + "/") == 0)
                if (Transform* t = b.go->transform()->Find(path.substr(b.path.size() + 1)))
                    return t->gameObject();
        }
        Fail(at, "no object \"" + path + "\" in this file");
    }

    // Converts by the declared type of the field, not by what the JSON looks like, and calls
    // itself for list elements. A value of the wrong kind ends in Fail and is not coerced.
    Value ToValue(const json& j, const FieldType& type, const Place& at) {
        // Never returns, since Fail throws. The Value return type is there so that each case can
        // write "return mismatch(...)".
        auto mismatch = [&](const std::string& want) -> Value {
            Fail(at, "expected " + want + ", got " + JsonKind(j));
        };
        using K = FieldType::Kind;
        switch (type.kind) {
            case K::Bool:
                if (!j.is_boolean()) return mismatch("true or false");
                return Value::Bool(j.get<bool>());
            case K::Int:
                // A number with a fraction part, even 2.0, is parsed as a float and refused here.
                if (j.is_number_integer()) return Value::Int(j.get<int64_t>());
                if (j.is_string() && !type.enumNames.empty()) {
                    // An enum name becomes its position in the list: with the names Off, Low, High
                    // the text "Low" gives 1. Case matters. A plain integer is taken above without
                    // a check against the names.
                    for (size_t i = 0; i < type.enumNames.size(); ++i)
                        if (type.enumNames[i] == j.get<std::string>())
                            return Value::Int(int64_t(i));
                    Fail(at, "unknown name \"" + j.get<std::string>() + "\"");
                }
                return mismatch("an integer");
            case K::Float:
                // Integers are welcome too, so 3 and 3.0 give the same value.
                if (!j.is_number()) return mismatch("a number");
                return Value::Float(j.get<double>());
            case K::String:
                if (!j.is_string()) return mismatch("text");
                return Value::String(j.get<std::string>());
            case K::Vector2:
                if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
                    return mismatch("[x, y]");
                return Value::Vec2({j[0].get<float>(), j[1].get<float>()});
            case K::Vector3:
                return Value::Vec3(Vec3(j, at, at.field.c_str()));
            case K::Quaternion:
                // A list of four holds the quaternion's own components. Anything else must be
                // three numbers, read as Euler angles like an object's "rotation".
                if (j.is_array() && j.size() == 4) {
                    return Value::Quat({j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                                        j[3].get<float>()});
                }
                return Value::Quat(Quaternion::Euler(Vec3(j, at, at.field.c_str())));
            case K::Color: {
                if (j.is_string()) {
                    auto c = Color::FromHex(j.get<std::string>());
                    if (!c) Fail(at, "\"" + j.get<std::string>() + "\" is not a colour");
                    return Value::Col(*c);
                }
                if (!j.is_array() || (j.size() != 3 && j.size() != 4))
                    return mismatch("[r, g, b, a] or \"#rrggbb\"");
                for (auto& e : j)
                    if (!e.is_number()) return mismatch("[r, g, b, a]");
                // Three numbers give an opaque colour: the missing alpha becomes 1.
                return Value::Col({j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
                                   j.size() == 4 ? j[3].get<float>() : 1.0f});
            }
            case K::GameObject:
                // An explicit null gives id 0, which clears the reference. A field that is left
                // out is not touched at all.
                if (j.is_null()) return Value::ObjectId(0);
                if (j.is_string()) return Value::ObjectId(ResolvePath(j, at)->GetInstanceID());
                // The template key must stand alone, so an object with further keys is a mismatch
                // and the extra keys are not quietly dropped.
                if (j.is_object() && j.size() == 1 && j.contains("template") &&
                    j["template"].is_string())
                    return Value::ObjectId(LoadTemplate(j["template"], at)->GetInstanceID());
                return mismatch("an object path or {\"template\": path}");
            case K::Component: {
                if (j.is_null()) return Value::ObjectId(0);
                const TypeInfo* want = type.componentInfo();
                std::string wantName = want ? want->name : "component";
                GameObject* go = nullptr;
                if (j.is_string())
                    go = ResolvePath(j, at);
                else if (j.is_object() && j.size() == 1 && j.contains("template") &&
                         j["template"].is_string())
                    go = LoadTemplate(j["template"], at);
                else
                    return mismatch("an object path");
                // The component is looked up by the type the field declares, on the object or on
                // the template. If the object lacks it, the build fails instead of storing an
                // empty reference.
                Component* c = want ? go->GetComponent(*want) : nullptr;
                if (!c) Fail(at, "object \"" + go->name + "\" has no " + wantName);
                return Value::ObjectId(c->GetInstanceID());
            }
            case K::Event:
                return EventValue(j, at);
            case K::List: {
                if (!j.is_array()) return mismatch("a list");
                std::vector<Value> items;
                for (size_t i = 0; i < j.size(); ++i) {
                    Place p = at;
                    // The index joins the field name, so the third item of "wheels" is reported as
                    // "wheels[2]" and a list within it as "wheels[2][0]".
                    p.field = at.field + "[" + std::to_string(i) + "]";
                    items.push_back(ToValue(j[i], *type.element, p));
                }
                return Value::List(std::move(items));
            }
        }
        return Value();
    }

    // An event becomes a list of calls, each itself a list: the target's id, the method name, then
    // the fixed arguments. For example, target "Door" with method "Open" and arg true gives [id,
    // "Open", true].
    Value EventValue(const json& j, const Place& at) {
        if (!j.is_array()) Fail(at, "an event is a list of calls");
        std::vector<Value> calls;
        for (size_t i = 0; i < j.size(); ++i) {
            const json& c = j[i];
            Place p = at;
            p.field = at.field + "[" + std::to_string(i) + "]";
            // Decided by the "service" key before the target checks, since such a call has no
            // object in the file.
            if (c.is_object() && c.contains("service")) {
                calls.push_back(ServiceCallValue(c, p));
                continue;
            }
            if (!c.is_object() || !c.contains("target") || !c["target"].is_string() ||
                !c.contains("method") || !c["method"].is_string())
                Fail(p, "a call needs \"target\" and \"method\"");
            for (auto& [k, v] : c.items())
                if (k != "target" && k != "component" && k != "method" && k != "arg" && k != "args")
                    Fail(p, "unknown key \"" + k + "\"");
            GameObject* go = ResolvePath(c["target"], p);
            std::string method = c["method"];
            Component* target = nullptr;
            if (c.contains("component")) {
                const TypeInfo* t = TypeRegistry::Find(c["component"].get<std::string>());
                if (!t)
                    Fail(p, "unknown component type \"" + c["component"].get<std::string>() + "\"");
                target = go->GetComponent(*t);
                if (!target) Fail(p, "object \"" + go->name + "\" has no " + t->name);
            } else {
                // Without "component", the first component on the object whose type has the method
                // is chosen. Where several have it, naming the component is the way to pick
                // another.
                for (auto& comp : go->components())
                    if (comp->type() && comp->type()->FindMethod(method)) {
                        target = comp.get();
                        break;
                    }
                if (!target)
                    Fail(p, "no component on \"" + go->name + "\" has a method \"" + method + "\"");
            }
            const MethodInfo* m = target->type()->FindMethod(method);
            // Can only fail when "component" was given; the search above accepts nothing without
            // the method.
            if (!m) Fail(p, target->typeName() + " has no method \"" + method + "\"");
            std::vector<Value> parts{Value::ObjectId(target->GetInstanceID()),
                                     Value::String(method)};
            for (Value& a : CallArgs(c, *m, p)) parts.push_back(std::move(a));
            calls.push_back(Value::List(std::move(parts)));
        }
        return Value::List(std::move(calls));
    }

    // The fixed arguments of a persistent call: "arg" for a method of one, "args" (all of
    // them) for a method of several. A method of one given none takes the event's own value.
    std::vector<Value> CallArgs(const json& c, const MethodInfo& m, const Place& p) {
        const std::string& method = m.name;
        // The registered parameter count decides which form is allowed. A method of one also
        // accepts "args" with a single item, and a method of none accepts an empty "args".
        const size_t n = m.params.size();
        if (c.contains("arg") && c.contains("args")) Fail(p, "\"arg\" and \"args\" together");
        std::vector<Value> out;
        if (c.contains("arg")) {
            if (n == 0) Fail(p, "method \"" + method + "\" takes no argument");
            if (n > 1)
                Fail(p, "method \"" + method + "\" takes " + std::to_string(n) +
                            " arguments: give them as \"args\"");
            Place ap = p;
            ap.field = p.field + ".arg";
            // Converted by the parameter's type with the same rules as a field, so enum names,
            // object paths and templates work as arguments too.
            out.push_back(ToValue(c["arg"], m.params[0], ap));
        } else if (c.contains("args")) {
            const json& args = c["args"];
            if (!args.is_array() || args.size() != n)
                Fail(p, "method \"" + method + "\" takes " + std::to_string(n) +
                            " argument(s): \"args\" must be a list of as many");
            for (size_t i = 0; i < n; ++i) {
                Place ap = p;
                ap.field = p.field + ".args[" + std::to_string(i) + "]";
                out.push_back(ToValue(args[i], m.params[i], ap));
            }
        } else if (n > 1) {
            Fail(p, "method \"" + method + "\" takes " + std::to_string(n) +
                        " arguments: give them as \"args\"");
        }
        // Empty for a method of none, and also for a method of one that was given neither key.
        return out;
    }

    // {"service": "Type", "method": ..., "arg"/"args": ...}: a call to whichever component of
    // that type is live when it runs (one that outlives scene loads), checked against the type now.
    Value ServiceCallValue(const json& c, const Place& p) {
        for (auto& [k, v] : c.items())
            if (k != "service" && k != "method" && k != "arg" && k != "args")
                Fail(p, "unknown key \"" + k + "\" in a service call");
        if (!c["service"].is_string() || !c.contains("method") || !c["method"].is_string())
            Fail(p, "a service call needs \"service\" and \"method\" texts");
        const std::string typeName = c["service"];
        const std::string method = c["method"];
        const TypeInfo* t = TypeRegistry::Find(typeName);
        if (!t) Fail(p, "unknown component type \"" + typeName + "\"");
        const MethodInfo* m = t->FindMethod(method);
        if (!m) Fail(p, typeName + " has no method \"" + method + "\"");
        // Starts with the type name where an ordinary call has an object id, because no instance
        // is looked up at build time.
        std::vector<Value> parts{Value::String(typeName), Value::String(method)};
        for (Value& a : CallArgs(c, *m, p)) parts.push_back(std::move(a));
        return Value::List(std::move(parts));
    }

    // Keeps what SetAllFields needs to finish a component later. The source points into the
    // document given to Run, so that document must stay unchanged until Run returns.
    struct PendingComponent {
        Component* comp;
        const json* source;
        Place at;
    };
    std::string file_;
    std::vector<BuiltObject> built_;
    std::vector<PendingComponent> pending_;
    // Holds at most one object, the root being built, and is empty between roots.
    std::vector<GameObject*> orphans_;
};

}  // namespace

// Kept in a static of its own, so it still gives the found folder after SetContentRoot has changed
// the other one.
std::filesystem::path ContentLoader::ShippedContentRoot() {
    static const std::filesystem::path root = FindShippedContent();
    return root;
}

std::filesystem::path ContentLoader::ContentRoot() {
    return contentRoot();
}
void ContentLoader::SetContentRoot(std::filesystem::path root) {
    contentRoot() = std::move(root);
}

std::string ContentLoader::DisplayName(const std::filesystem::path& file) {
    // Named as the sources name it ("content/scenes/x.json"), wherever the root is (a link
    // in the build tree, share/truckgame when installed).
    const auto inRoot =
        file.lexically_normal().lexically_relative(contentRoot().lexically_normal());
    if (!inRoot.empty() && !inRoot.native().starts_with(".."))
        return (std::filesystem::path("content") / inRoot).string();
    // For a file outside the root, the name is made relative to the folder that holds the root. If
    // that fails or still leads upwards, the path is shown as it was given.
    std::error_code ec;
    auto rel = std::filesystem::relative(file, contentRoot().parent_path(), ec);
    return ec || rel.empty() || rel.native().starts_with("..") ? file.string() : rel.string();
}

// Three forms are understood: "{data}/key.txt" lies in the persistent data folder, another
// relative path lies below the content root, and an absolute path is used as it stands.
std::filesystem::path ContentLoader::SecretPath(const std::string& file) {
    constexpr std::string_view kData = "{data}/";
    if (std::string_view(file).substr(0, kData.size()) == kData)
        return Application::persistentDataPath() / file.substr(kData.size());
    std::filesystem::path p = file;
    return p.is_relative() ? ContentRoot() / p : p;
}

// Failures do not throw: each adds one message to errors and returns nothing, so a caller can
// check several fields and report them together. The messages name the field and the path but not
// the contents.
std::optional<std::string> ContentLoader::ReadSecretFile(const std::string& file,
                                                         const std::string& field,
                                                         std::vector<std::string>& errors) {
    const std::filesystem::path p = SecretPath(file);
    std::ifstream in(p, std::ios::binary);
    if (!in) {
        errors.push_back("field \"" + field + "\": cannot read " + p.string());
        return std::nullopt;
    }
    struct stat st {};
    // Any permission bit for group or others refuses the file: 0644 leaves 044 and is refused,
    // 0600 leaves 0 and passes this test.
    if (::stat(p.c_str(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO))) {
        char mode[8];
        // The mask drops the file type bits, so the message shows the mode as chmod takes it, such
        // as 0644.
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        errors.push_back("field \"" + field + "\": " + p.string() +
                         " can be read by others (mode " + mode +
                         "); a secret must be its owner's alone: chmod 600 '" + p.string() + "'");
        return std::nullopt;
    }
    std::stringstream buf;
    buf << in.rdbuf();
    // Whitespace is cut from the end only, so the final newline many editors add does not become
    // part of the secret. Leading spaces are kept, and a file of nothing but whitespace counts as
    // empty.
    std::string text = buf.str();
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    if (text.empty()) {
        errors.push_back("field \"" + field + "\": " + p.string() + " is empty");
        return std::nullopt;
    }
    return text;
}

// The text is read whole before parsing because JsonError::Describe needs it, along with the
// exception, to explain the error. Unreadable files and bad JSON both come out as ContentError.
json ContentLoader::ParseFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(DisplayName(file) + ": cannot be read");
    std::stringstream buf;
    buf << in.rdbuf();
    const std::string text = buf.str();
    try {
        return json::parse(text);
    } catch (const json::exception& e) {
        throw ContentError(DisplayName(file) + ": not valid JSON: " + JsonError::Describe(text, e));
    }
}

// The file name serves only for messages; nothing is read from disk under it. A new Builder for
// each call keeps one document's paths out of another's.
std::vector<GameObject*> ContentLoader::Build(const std::string& file, const json& doc) {
    Builder b(file);
    return b.Run(doc);
}

}  // namespace quill
