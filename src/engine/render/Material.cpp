/*
 * Hands out materials by name from one shared cache. Load looks in the cache, then among the
 * built-ins, then reads a JSON file from the resources, and remembers what it got. Everyone who
 * loads a name shares one object, so a change shows for all of them; Instantiate gives a separate
 * copy. The conversion from Value at the end lets a field name its material as text.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/core/JsonError.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Resources.h"

namespace quill {

namespace {

using json = nlohmann::json;

// Made on first use, so loading during start-up does not depend on the order in which statics are
// built.
std::map<std::string, MaterialPtr>& registry() {
    static std::map<std::string, MaterialPtr> m;
    return m;
}

// Null means the name is not built in, which sends Load on to the file.
MaterialPtr BuiltIn(const std::string& name) {
    if (name == "Default-Material") return std::make_shared<Material>(name);
    if (name == "Default-Line") {
        auto m = std::make_shared<Material>(name);
        m->shader = "Sprites/Default";
        m->renderQueue = 3000;
        return m;
    }
    if (name == "Default-Skybox") {
        auto m = std::make_shared<Material>(name);
        m->shader = "Skybox/Procedural";
        m->renderQueue = 1000;
        return m;
    }
    return nullptr;
}

// Takes exactly two numbers, whole or fractional: [2, 0.5] gives x 2 and y 0.5.
Vector2 Pair(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
        throw ContentError(where + " must be [x, y]");
    return {j[0].get<float>(), j[1].get<float>()};
}

// Starts from a default material, so keys left out keep their defaults. An unknown key is an
// error, so a misspelt one does not pass unnoticed.
MaterialPtr Read(const std::string& name, const std::string& text) {
    const std::string file = "resources/Materials/" + name + ".json";
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::exception& e) {
        throw ContentError(file + ": not valid JSON: " + JsonError::Describe(text, e));
    }
    if (!doc.is_object()) throw ContentError(file + ": expected an object");
    auto m = std::make_shared<Material>(name);
    for (auto& [k, v] : doc.items()) {
        const std::string where = file + ": \"" + k + "\"";
        if (k == "color") {
            // Stays empty unless one of the accepted forms fills it, so one check below covers a
            // wrong type, a wrong count and non-numbers. [1, 0.5, 0] gets alpha 1; [1, 0] is
            // refused.
            std::optional<Color> c;
            if (v.is_string()) c = Color::FromHex(v.get<std::string>());
            if (v.is_array() && (v.size() == 3 || v.size() == 4) &&
                std::all_of(v.begin(), v.end(), [](const json& x) { return x.is_number(); })) {
                c = Color{v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                          v.size() == 4 ? v[3].get<float>() : 1.0f};
            }
            if (!c) throw ContentError(where + " must be \"#RRGGBB\" or [r, g, b(, a)]");
            m->color = *c;
        } else if (k == "mainTexture" || k == "shader") {
            if (!v.is_string()) throw ContentError(where + " must be text");
            (k == "shader" ? m->shader : m->mainTexture) = v.get<std::string>();
        } else if (k == "mainTextureOffset") {
            m->mainTextureOffset = Pair(v, where);
        } else if (k == "mainTextureScale") {
            m->mainTextureScale = Pair(v, where);
        } else if (k == "renderQueue") {
            // A number written with a fraction, even 3000.0, is not an integer to the JSON library
            // and is refused.
            if (!v.is_number_integer()) throw ContentError(where + " must be an integer");
            m->renderQueue = v.get<int>();
        } else {
            throw ContentError(file + ": unknown key \"" + k + "\"");
        }
    }
    return m;
}

}  // namespace

// `n` is copied into `name` and then moved into `asset_`. Members are initialised in the order
// they are declared, so `name` must stay declared before `asset_`.
Material::Material(std::string n) : name(n), asset_(std::move(n)) {}

// "_MainTex" is the one texture property known here; another name warns and changes nothing.
void Material::SetTextureOffset(const std::string& property, Vector2 offset) {
    if (property == "_MainTex")
        mainTextureOffset = offset;
    else
        Debug::LogWarning("Material '" + name + "' has no texture property '" + property + "'");
}

Vector2 Material::GetTextureOffset(const std::string& property) const {
    if (property == "_MainTex") return mainTextureOffset;
    Debug::LogWarning("Material '" + name + "' has no texture property '" + property + "'");
    // The same value as a real zero offset; only the warning tells them apart.
    return Vector2::zero();
}

void Material::SetColor(const std::string& property, Color c) {
    if (property == "_Color")
        color = c;
    else
        Debug::LogWarning("Material '" + name + "' has no colour property '" + property + "'");
}

Color Material::GetColor(const std::string& property) const {
    if (property == "_Color") return color;
    Debug::LogWarning("Material '" + name + "' has no colour property '" + property + "'");
    return Color::clear();
}

// The copy is not put in the cache, so Find and Load do not return it. Its name is built from
// `asset_`, which is copied along, so an instance of an instance of "Rock" is still "Rock
// (Instance)".
std::shared_ptr<Material> Material::Instantiate() const {
    auto m = std::make_shared<Material>(*this);
    m->name = asset_ + " (Instance)";
    m->instance_ = true;
    return m;
}

MaterialPtr Material::Find(const std::string& name) {
    auto& r = registry();
    auto it = r.find(name);
    // Uses find, not `[]`, which would leave a null entry behind for an unknown name.
    return it == r.end() ? nullptr : it->second;
}

// Replaces a cached material of that name. Holders of the old one keep it, while later loads get
// the new one.
MaterialPtr Material::Create(const std::string& name) {
    return registry()[name] = std::make_shared<Material>(name);
}

// A cached material wins over a built-in, and a built-in over a file of the same name.
MaterialPtr Material::Load(const std::string& name) {
    if (MaterialPtr m = Find(name)) return m;
    MaterialPtr m = BuiltIn(name);
    if (!m) {
        // Built-ins come first so they can be made during start-up, before content is set.
        std::optional<std::string> text = Resources::LoadText("Materials/" + name);
        if (!text)
            throw std::invalid_argument("no material \"" + name + "\" (resources/Materials/" +
                                        name + ".json)");
        m = Read(name, *text);
    }
    // Reached only on success; a missing or bad file throws earlier, so nothing is cached and a
    // later call tries again.
    return registry()[name] = m;
}

// Materials still held elsewhere live on, but the next Load of the same name makes a new object,
// distinct from theirs.
void Material::ClearCache() {
    registry().clear();
}

// Null and empty text both mean no material. If Load throws, `out` keeps its old value.
void ValueTraits<MaterialPtr>::From(const Value& v, MaterialPtr& out, const std::string& field) {
    if (v.kind == Value::Kind::Null || (v.kind == Value::Kind::String && v.s.empty())) {
        out = nullptr;
        return;
    }
    if (v.kind != Value::Kind::String) ThrowValueMismatch(field, "a material name", v);
    out = Material::Load(v.s);
}

}  // namespace quill
