/*
 * Walks an address through the registered types without touching the scene. Check finds the
 * starting point from the root, then passes each segment to Step, which moves one Reach from
 * object to component to value. Once the types can no longer tell what comes next, the Reach turns
 * Unknown and the remaining steps and the use are let through. After the walk, Check compares
 * where it ended with the intended use. The steps mirror those of AddressResolver, so a change to
 * the addressing rules has to be made in both.
 */
#include "engine/runner/AddressChecker.h"

#include "engine/runner/ScenarioFailure.h"
#include "engine/runner/ValueJson.h"
#include "engine/scene/Transform.h"
#include "engine/script/TypeInfo.h"

namespace quill {
namespace {

std::string QuotedName(const std::string& s) {
    return "'" + s + "'";
}

// What an address reaches, as far as the types tell.
struct Reach {
    enum class Kind { Unknown, Object, Component, Value };
    Kind kind = Kind::Unknown;
    const TypeInfo* type = nullptr;  // Component
    FieldType field;                 // Value
    // Step changes just the field type when it goes into a list item or a vector member, so those
    // parts inherit this flag from the field that holds them.
    bool readOnly = false;
    std::string place;
};

const TypeInfo& KnownType(const std::string& name) {
    const TypeInfo* t = TypeRegistry::Find(name);
    if (!t) throw ScenarioFailure::Bad("unknown type " + QuotedName(name));
    return *t;
}

// A field a component of a type derived from `t` may have, which a reference of type `t`
// could then reach.
bool SomeDerivedHas(const TypeInfo& t, const std::string& field) {
    for (const TypeInfo* u : TypeRegistry::All())
        if (u->IsA(t) && u->FindField(field)) return true;
    return false;
}

Reach ValueOf(const FieldType& type, bool readOnly, const std::string& place) {
    Reach r;
    r.kind = Reach::Kind::Value;
    r.field = type;
    r.readOnly = readOnly;
    r.place = place;
    return r;
}

// Has to accept the same names as ObjectMember in AddressResolver, with activeInHierarchy as the
// one read-only property among the object's own. When it returns false, `r` is untouched and the
// caller can go on trying.
bool ObjectMember(Reach& r, const std::string& name, const std::string& place) {
    using K = FieldType::Kind;
    if (name == "activeSelf" || name == "activeInHierarchy") {
        r = ValueOf(K::Bool, name == "activeInHierarchy", place);
    } else if (name == "name" || name == "tag") {
        r = ValueOf(K::String, false, place);
    } else if (name == "layer") {
        r = ValueOf(K::Int, false, place);
    } else if (const FieldInfo* f = TypeRegistry::Of<Transform>()->FindField(name)) {
        r = ValueOf(f->type, f->readOnly, place);
    } else {
        return false;
    }
    return true;
}

void Step(Reach& r, const AddressSegment& seg) {
    using SK = AddressSegment::Kind;
    using K = FieldType::Kind;
    std::string place =
        r.place + (seg.kind == SK::Field       ? "." + seg.name
                   : seg.kind == SK::Component ? ":" + seg.name
                                               : "[" + std::to_string(seg.index) + "]");
    // A reference is followed when another segment comes after it, not when it is reached. An
    // address ending on a reference thus stays a Value, which can be written.
    if (r.kind == Reach::Kind::Value && r.field.kind == K::GameObject) {
        r.kind = Reach::Kind::Object;
    } else if (r.kind == Reach::Kind::Value && r.field.kind == K::Component) {
        r.type = r.field.componentInfo();
        // Without a known component type there are no fields to check against, so the walk goes on
        // as for a plain object.
        r.kind = r.type ? Reach::Kind::Component : Reach::Kind::Object;
    }
    switch (r.kind) {
        case Reach::Kind::Unknown:
            break;
        case Reach::Kind::Object:
        case Reach::Kind::Component:
            if (seg.kind == SK::Component) {
                // Works from a component as well as from an object, and picks by type on the same
                // object. Whether the object really has that component is left to the run.
                r.kind = Reach::Kind::Component;
                r.type = &KnownType(seg.name);
                break;
            }
            if (seg.kind == SK::Index) throw ScenarioFailure::Bad(r.place + " takes no [i]");
            if (r.kind == Reach::Kind::Component) {
                // The component's own field goes before an object property of the same name, as in
                // the resolver.
                if (const FieldInfo* f = r.type->FindField(seg.name)) {
                    r = ValueOf(f->type, f->readOnly, place);
                } else if (!ObjectMember(r, seg.name, place)) {
                    // The component met in the run may be of a derived type, so the name is wrong
                    // for certain only when no such type has it either.
                    if (!SomeDerivedHas(*r.type, seg.name))
                        throw ScenarioFailure::Bad(r.type->name + " has no field " +
                                                   QuotedName(seg.name));
                    r.kind = Reach::Kind::Unknown;
                }
            } else if (!ObjectMember(r, seg.name, place)) {
                r.kind = Reach::Kind::Unknown;  // a field of one of its components
            }
            break;
        case Reach::Kind::Value:
            if (r.field.kind == K::List) {
                if (seg.kind != SK::Index)
                    throw ScenarioFailure::Bad(r.place + " is a list; it takes [i]");
                // Copied out first because the element type is reached through r.field, which the
                // next line overwrites.
                FieldType element = *r.field.element;
                r.field = std::move(element);
            } else {
                // An index or a component pick on a plain value gets -1 and so fails like an
                // unknown member name. The message cuts the place down to the last step, such as
                // ".foo".
                int member =
                    seg.kind == SK::Field ? ValueJson::MemberIndex(r.field.kind, seg.name) : -1;
                if (member < 0)
                    throw ScenarioFailure::Bad(r.place + " is a " + r.field.Describe() +
                                               "; it has no " + place.substr(r.place.size()));
                r.field = FieldType(K::Float);
            }
            break;
    }
    r.place = place;
}

}  // namespace

void AddressChecker::Check(const Address& a, Use use, const nlohmann::json* value) {
    using K = FieldType::Kind;
    Reach r;
    size_t first = 0;
    switch (a.root) {
        case AddressRoot::Type: {
            const TypeInfo& t = KnownType(a.name);
            r.place = a.name;
            const FieldInfo* f =
                !a.segments.empty() && a.segments[0].kind == AddressSegment::Kind::Field
                    ? t.FindField(a.segments[0].name)
                    : nullptr;
            // A static field belongs to the type itself, so it uses up the first segment and the
            // loop below starts at 1. Anything else starts from a component of the type.
            if (f && f->isStatic) {
                r = ValueOf(f->type, f->readOnly, a.name + "." + f->name);
                first = 1;
            } else {
                r.kind = Reach::Kind::Component;
                r.type = &t;
            }
            break;
        }
        case AddressRoot::Object:
            r.kind = Reach::Kind::Object;
            r.place = "obj:" + a.name;
            break;
        case AddressRoot::Player:
            r.kind = Reach::Kind::Object;
            r.place = "player";
            break;
        default:
            return;  // the parser has checked these; session fields are the game's to know
    }
    for (size_t i = first; i < a.segments.size(); ++i) Step(r, a.segments[i]);

    // Unknown is neither of these, so it passes every use below.
    const bool object = r.kind == Reach::Kind::Object || r.kind == Reach::Kind::Component;
    const bool reference = r.kind == Reach::Kind::Value &&
                           (r.field.kind == K::GameObject || r.field.kind == K::Component);
    switch (use) {
        case Use::Read:
            break;
        case Use::Write:
            if (object)
                throw ScenarioFailure::Bad(r.place + " names an object; set one of its fields");
            if (r.kind == Reach::Kind::Value) {
                if (r.readOnly) throw ScenarioFailure::Bad(r.place + " is read-only");
                // Called for its checks, with the result dropped. No reference lookup is passed,
                // unlike in AddressResolver::Write, because there is no scene to search yet.
                if (value) ValueJson::FromJson(*value, r.field, r.place);
            }
            break;
        case Use::Object:
            if (r.kind == Reach::Kind::Value && !reference)
                throw ScenarioFailure::Bad(r.place + " is a " + r.field.Describe() +
                                           ", not an object");
            break;
        case Use::Position:
            // A reference is accepted because the resolver follows it and takes the position of
            // the object behind it.
            if (r.kind == Reach::Kind::Value && !reference && r.field.kind != K::Vector3)
                throw ScenarioFailure::Bad(r.place + " is a " + r.field.Describe() +
                                           ", not a position");
            break;
    }
}

}  // namespace quill
