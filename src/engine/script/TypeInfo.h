/*
 * Describes component classes at run time, so that fields can be read and set and methods called
 * by name through Value. A Registration object fills a TypeInfo, hands it to TypeRegistry::Add,
 * then lets a TypeBuilder append fields and methods to the stored entry. The stored lambdas cast
 * the Component to the registered class where they need it and convert through ValueTraits. There,
 * Type describes the field, To makes a Value, and From checks a Value and writes the result.
 * ThrowValueMismatch turns a value of the wrong kind into std::invalid_argument naming the field.
 */
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/script/Event.h"
#include "engine/script/Routine.h"
#include "engine/script/Value.h"

namespace quill {

class Component;
class GameObject;
class TypeInfo;

// The declared type of a reflected field, used to read content and to check values.
struct FieldType {
    enum class Kind {
        Bool,
        Int,
        Float,
        String,
        Vector2,
        Vector3,
        Quaternion,
        Color,
        GameObject,  // scene object, or a template loaded from resources
        Component,   // a component of `componentType` (or derived)
        Event,       // persistent calls
        List,
    };
    FieldType() = default;
    // Not explicit, because the Type functions below return {FieldType::Kind::Bool} and the like,
    // which needs an implicit conversion.
    FieldType(Kind k) : kind(k) {}

    Kind kind = Kind::Int;
    // Filled in for Ref<T> fields of component type; it stays void for GameObject references,
    // which are told apart by kind alone.
    std::type_index componentType = typeid(void);
    // Copies of a FieldType share one element description. Lists of lists nest through it, and
    // null makes Describe print "?" for the element.
    std::shared_ptr<FieldType> element;  // List
    // The enum conversion below takes only Int values, so a name must be turned into its number
    // before set is called.
    std::vector<std::string> enumNames;  // Int fields backed by an enum: names accepted too

    const TypeInfo* componentInfo() const;
    std::string Describe() const;
};

// One reflected member. For non-static fields get and set cast without a check, so the component
// passed must be of the class that registered the field, or derived from it.
struct FieldInfo {
    std::string name;
    FieldType type;
    bool isStatic = false;
    bool readOnly = false;  // engine properties that can be read but not set (never copied)
    std::function<Value(const Component*)> get;  // static fields ignore the argument
    std::function<void(Component*, const Value&)> set;
};

struct MethodInfo {
    std::string name;
    std::vector<FieldType> params;
    // When false, call drops whatever the method returned and gives back a default-constructed
    // Routine.
    bool returnsRoutine = false;
    // Throws std::invalid_argument when the arguments do not fit.
    std::function<Routine(Component&, const std::vector<Value>&)> call;
};

// Conversion between C++ field types and Value. Specialised below for every supported type.
template <class T, class = void>
struct ValueTraits;

class TypeInfo {
public:
    std::string name;
    std::type_index cppType = typeid(void);
    // void marks the root of a chain: base() then returns null without asking the registry.
    std::type_index baseType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for abstract types
    // UpdateBits combined: a type with kUpdate and kLateUpdate has 2 | 4 = 6.
    uint8_t updateMask = 0;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    // 0, 1, 2... in the order of registration (set by TypeRegistry::Add), for tables by type.
    int index = -1;

    const TypeInfo* base() const;
    bool IsA(const TypeInfo& other) const;
    // Own members first, then the bases'.
    const FieldInfo* FindField(const std::string& field) const;
    const MethodInfo* FindMethod(const std::string& method) const;
    // The bases' members first, then the own ones. Kept after the first call (a clone copies
    // every field of every component), made again if a member was added along the chain since.
    const std::vector<const FieldInfo*>& AllFields() const;

private:
    // Not copied with the type: a copy's list would point into the original's fields.
    struct FieldList {
        std::vector<const FieldInfo*> fields;
        std::vector<std::pair<const TypeInfo*, size_t>> madeFrom;  // the chain and its sizes
        FieldList() = default;
        // Declaring the copy constructor removes the implicit move, so moving a TypeInfo into the
        // registry also comes through here. The stored entry starts with an empty list, and
        // AllFields fills it on its first call.
        FieldList(const FieldList&) {}
        FieldList& operator=(const FieldList&) {
            fields.clear();
            madeFrom.clear();
            return *this;
        }
    };
    // Mutable because AllFields is const yet refreshes it.
    mutable FieldList allFields_;
};

// Find and Of return null for an unknown type. Entries sit behind unique_ptr and nothing erases
// them, so their addresses hold while more types are added. The lock inside covers the maps, not
// the contents of a TypeInfo.
class TypeRegistry {
public:
    static TypeInfo* Find(const std::string& name);
    static TypeInfo* Of(std::type_index t);
    template <class T>
    static TypeInfo* Of() {
        return Of(typeid(T));
    }
    static TypeInfo& Add(TypeInfo info);
    // Sorted by name, as the map holds them, so a position in this list is not the type's index.
    static std::vector<const TypeInfo*> All();
};

// Which per-frame calls a component type overrides, so idle components cost nothing per frame.
enum UpdateBits : uint8_t { kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4 };

template <class T>
constexpr uint8_t UpdateMaskOf();

// Registration, one list per class next to it:
//   static quill::Registration<Starter, quill::Behaviour> reg("Starter", [](auto& t) {
//       t.Field("sceneName", &Starter::sceneName);
//       t.Method("Load", &Starter::Load);
//   });
template <class T>
class TypeBuilder {
public:
    // Holds a reference to the registry's own entry, so a field or method is visible there as soon
    // as it is appended.
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class M>
    TypeBuilder& Field(const std::string& name, M T::*member,
                       std::vector<std::string> enumNames = {}) {
        FieldInfo f;
        f.name = name;
        f.type = ValueTraits<M>::Type();
        f.type.enumNames = std::move(enumNames);
        f.get = [member](const Component* c) {
            return ValueTraits<M>::To(static_cast<const T*>(c)->*member);
        };
        // The name is captured by value for error texts, since the caller's string may be gone by
        // the time set runs.
        f.set = [member, name](Component* c, const Value& v) {
            ValueTraits<M>::From(v, static_cast<T*>(c)->*member, name);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field backed by accessors (engine properties such as `enabled` or `text`).
    template <class V, class G, class S>
    TypeBuilder& Property(const std::string& name, G getter, S setter) {
        FieldInfo f;
        f.name = name;
        f.type = ValueTraits<V>::Type();
        f.get = [getter](const Component* c) {
            return ValueTraits<V>::To(getter(*static_cast<const T*>(c)));
        };
        f.set = [setter, name](Component* c, const Value& v) {
            // Converts into a temporary first, so the setter runs only with a value that fitted. V
            // must be default-constructible for this.
            V tmp{};
            ValueTraits<V>::From(v, tmp, name);
            setter(*static_cast<T*>(c), tmp);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A read-only property (the setter throws).
    template <class V, class G>
    TypeBuilder& ReadOnly(const std::string& name, G getter) {
        // Property converts before it calls the setter, so a value of the wrong kind reports the
        // mismatch and only a fitting one reports that the field is read-only.
        Property<V>(name, getter, [name](T&, const V&) {
            throw std::invalid_argument("field '" + name + "' is read-only");
        });
        // Property has just pushed this field, so it is the last one.
        info_.fields.back().readOnly = true;
        return *this;
    }

    // Keeps the bare pointer, so the variable must live as long as the lambdas do, as a static
    // data member does. The component argument is unused and may be null.
    template <class M>
    TypeBuilder& StaticField(const std::string& name, M* var) {
        FieldInfo f;
        f.name = name;
        f.type = ValueTraits<M>::Type();
        f.isStatic = true;
        f.get = [var](const Component*) { return ValueTraits<M>::To(*var); };
        f.set = [var, name](Component*, const Value& v) { ValueTraits<M>::From(v, *var, name); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class... A>
    TypeBuilder& Method(const std::string& name, R (T::*fn)(A...)) {
        MethodInfo m;
        m.name = name;
        // decay_t strips const and reference, so a const std::string& parameter is described, and
        // later converted, as std::string.
        m.params = {ValueTraits<std::decay_t<A>>::Type()...};
        m.returnsRoutine = std::is_same_v<R, Routine>;
        m.call = [fn, name](Component& c, const std::vector<Value>& args) -> Routine {
            // CallWith indexes args by parameter position without a bounds check, so the count has
            // to match first.
            if (args.size() != sizeof...(A))
                throw std::invalid_argument("method '" + name + "' takes " +
                                            std::to_string(sizeof...(A)) + " argument(s), got " +
                                            std::to_string(args.size()));
            return CallWith<R, A...>(static_cast<T&>(c), fn, args, name,
                                     std::index_sequence_for<A...>{});
        };
        info_.methods.push_back(std::move(m));
        return *this;
    }

private:
    // Converts all arguments before the call, so a bad one means the method does not run. The fold
    // goes left to right: if both arguments of Load are wrong, the error names "Load argument 1".
    // The converted values die when this function returns, so a method that returns a Routine must
    // not keep references to its arguments.
    template <class R, class... A, size_t... I>
    static Routine CallWith(T& obj, R (T::*fn)(A...), const std::vector<Value>& args,
                            const std::string& name, std::index_sequence<I...>) {
        std::tuple<std::decay_t<A>...> converted;
        (ValueTraits<std::decay_t<A>>::From(args[I], std::get<I>(converted),
                                            name + " argument " + std::to_string(I + 1)),
         ...);
        if constexpr (std::is_same_v<R, Routine>) {
            return (obj.*fn)(std::get<I>(converted)...);
        } else {
            (obj.*fn)(std::get<I>(converted)...);
            return Routine();
        }
    }

    TypeInfo& info_;
};

// The constructor does the registering, so a static object next to the class is enough. Add throws
// on a repeated name, and from a namespace-scope object that exception ends the program at
// start-up. A Base of void registers a root type.
template <class T, class Base>
class Registration {
public:
    template <class F>
    Registration(const char* name, F&& describe) {
        TypeInfo info;
        info.name = name;
        info.cppType = typeid(T);
        info.baseType = typeid(Base);
        // An abstract class, or one without a default constructor, keeps create empty, so test it
        // before calling.
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            info.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        info.updateMask = UpdateMaskOf<T>();
        // Add comes before describe because the builder must write to the stored entry; info has
        // been moved from by then.
        TypeInfo& added = TypeRegistry::Add(std::move(info));
        TypeBuilder<T> builder(added);
        describe(builder);
    }
};

// ---- conversions ----

[[noreturn]] void ThrowValueMismatch(const std::string& field, const char* expected,
                                     const Value& got);

// Int counts as true when it is not 0, so 2 gives true. Float is refused, even 1.0.
template <>
struct ValueTraits<bool> {
    static FieldType Type() { return {FieldType::Kind::Bool}; }
    static Value To(bool x) { return Value::Bool(x); }
    static void From(const Value& v, bool& out, const std::string& f) {
        if (v.kind == Value::Kind::Bool)
            out = v.b;
        else if (v.kind == Value::Kind::Int)
            out = v.i != 0;
        else
            ThrowValueMismatch(f, "bool", v);
    }
};

// A Float is accepted only when it is whole: 3.0 gives 3, while 3.5 throws because 3.5 != 3.0.
// Bool gives 0 or 1.
template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static FieldType Type() { return {FieldType::Kind::Int}; }
    static Value To(T x) { return Value::Int(int64_t(x)); }
    static void From(const Value& v, T& out, const std::string& f) {
        if (v.kind == Value::Kind::Int)
            out = T(v.i);
        else if (v.kind == Value::Kind::Float && v.f == double(int64_t(v.f)))
            out = T(v.f);
        else if (v.kind == Value::Kind::Bool)
            out = T(v.b);
        else
            ThrowValueMismatch(f, "int", v);
    }
};

// Stricter than the integer version: Float and Bool are refused. The number is not compared with
// the declared enumerators.
template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static FieldType Type() { return {FieldType::Kind::Int}; }
    static Value To(T x) { return Value::Int(int64_t(x)); }
    static void From(const Value& v, T& out, const std::string& f) {
        if (v.kind == Value::Kind::Int)
            out = T(v.i);
        else
            ThrowValueMismatch(f, "int", v);
    }
};

// isNumber covers Int and Float, so Int 3 gives 3.0 while Bool is refused, although AsNumber could
// convert it.
template <class T>
struct ValueTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static FieldType Type() { return {FieldType::Kind::Float}; }
    static Value To(T x) { return Value::Float(double(x)); }
    static void From(const Value& v, T& out, const std::string& f) {
        if (v.isNumber())
            out = T(v.AsNumber());
        else
            ThrowValueMismatch(f, "number", v);
    }
};

// Null reads as empty text; numbers are refused rather than formatted.
template <>
struct ValueTraits<std::string> {
    static FieldType Type() { return {FieldType::Kind::String}; }
    static Value To(const std::string& x) { return Value::String(x); }
    static void From(const Value& v, std::string& out, const std::string& f) {
        if (v.kind == Value::Kind::String)
            out = v.s;
        else if (v.kind == Value::Kind::Null)
            out.clear();
        else
            ThrowValueMismatch(f, "text", v);
    }
};

// A Vector3 is accepted and loses its z: (1, 2, 3) gives (1, 2).
template <>
struct ValueTraits<Vector2> {
    static FieldType Type() { return {FieldType::Kind::Vector2}; }
    static Value To(const Vector2& x) { return Value::Vec2(x); }
    static void From(const Value& v, Vector2& out, const std::string& f) {
        if (v.kind == Value::Kind::Vector2 || v.kind == Value::Kind::Vector3)
            out = v.AsVector2();
        else
            ThrowValueMismatch(f, "vector2", v);
    }
};

// A Vector2 is accepted with z set to 0: (1, 2) gives (1, 2, 0).
template <>
struct ValueTraits<Vector3> {
    static FieldType Type() { return {FieldType::Kind::Vector3}; }
    static Value To(const Vector3& x) { return Value::Vec3(x); }
    static void From(const Value& v, Vector3& out, const std::string& f) {
        if (v.kind == Value::Kind::Vector3)
            out = v.AsVector3();
        else if (v.kind == Value::Kind::Vector2)
            out = {v.v[0], v.v[1], 0};
        else
            ThrowValueMismatch(f, "vector3", v);
    }
};

// Four numbers are taken as they stand, but a Vector3 is read as Euler angles, so the kind of the
// value decides its meaning.
template <>
struct ValueTraits<Quaternion> {
    static FieldType Type() { return {FieldType::Kind::Quaternion}; }
    static Value To(const Quaternion& x) { return Value::Quat(x); }
    static void From(const Value& v, Quaternion& out, const std::string& f) {
        if (v.kind == Value::Kind::Quaternion)
            out = v.AsQuaternion();
        else if (v.kind == Value::Kind::Vector3)
            out = Quaternion::Euler(v.AsVector3());
        else
            ThrowValueMismatch(f, "rotation", v);
    }
};

// Color and Quaternion values both keep four floats in v, so a Quaternion is read as four
// channels. A Vector3 is refused, having no fourth number.
template <>
struct ValueTraits<Color> {
    static FieldType Type() { return {FieldType::Kind::Color}; }
    static Value To(const Color& x) { return Value::Col(x); }
    static void From(const Value& v, Color& out, const std::string& f) {
        if (v.kind == Value::Kind::Color || v.kind == Value::Kind::Quaternion)
            out = v.AsColor();
        else
            ThrowValueMismatch(f, "colour", v);
    }
};

// Checks that a referenced object is of the field's type (throws otherwise).
void CheckReferenceType(uint64_t id, std::type_index type, const std::string& field);

// typeid(T) needs the complete class, so the header that defines T must be included wherever these
// functions are instantiated.
template <class T>
struct ValueTraits<Ref<T>> {
    static FieldType Type() {
        FieldType t;
        if constexpr (std::is_same_v<T, GameObject>) {
            t.kind = FieldType::Kind::GameObject;
        } else {
            t.kind = FieldType::Kind::Component;
            t.componentType = typeid(T);
        }
        return t;
    }
    // A reference whose get() is null is written as id 0, which means none, instead of passing on
    // its raw id.
    static Value To(const Ref<T>& r) { return Value::ObjectId(r.get() ? r.rawId() : 0); }
    static void From(const Value& v, Ref<T>& out, const std::string& f) {
        if (v.kind == Value::Kind::Null) {
            out = nullptr;
        } else if (v.kind == Value::Kind::Object) {
            // FromId receives a bare id, so the type has to be checked before it. Id 0 and ids of
            // objects no longer found pass the check.
            CheckReferenceType(v.id, typeid(T), f);
            out = Ref<T>::FromId(v.id);
        } else {
            ThrowValueMismatch(f, "reference", v);
        }
    }
};

template <>
struct ValueTraits<Event> {
    static FieldType Type() { return {FieldType::Kind::Event}; }
    static Value To(const Event& e);
    static void From(const Value& v, Event& out, const std::string& f);
};

template <class E>
struct ValueTraits<std::vector<E>> {
    static FieldType Type() {
        FieldType t;
        t.kind = FieldType::Kind::List;
        // Built from the element's own traits, so std::vector<std::vector<int>> gives List, then
        // List, then Int.
        t.element = std::make_shared<FieldType>(ValueTraits<E>::Type());
        return t;
    }
    static Value To(const std::vector<E>& xs) {
        std::vector<Value> items;
        items.reserve(xs.size());
        for (const auto& x : xs) items.push_back(ValueTraits<E>::To(x));
        return Value::List(std::move(items));
    }
    static void From(const Value& v, std::vector<E>& out, const std::string& f) {
        if (v.kind == Value::Kind::Null) {
            out.clear();
            return;
        }
        if (v.kind != Value::Kind::List) ThrowValueMismatch(f, "list", v);
        // Filled apart from out, so a bad element leaves the old list whole. The index goes into
        // the field name: a wrong third item of "points" is reported as "points[2]".
        std::vector<E> tmp(v.list.size());
        for (size_t i = 0; i < v.list.size(); ++i)
            ValueTraits<E>::From(v.list[i], tmp[i], f + "[" + std::to_string(i) + "]");
        out = std::move(tmp);
    }
};

}  // namespace quill
