#pragma once
#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"
#include "engine/script/TypeInfo.h"

namespace quill {

// How a surface looks: a colour, a main texture (by name) with its offset and scale, the
// shader and the draw order. Materials are shared by name; a renderer that changes its own
// look works on its own copy (Renderer::material()). Content names them; their values come
// from content/resources/Materials/<name>.json:
//   { "color": "#FFCC00", "mainTexture": "Road", "mainTextureOffset": [0, 0],
//     "mainTextureScale": [1, 1], "renderQueue": 2000, "shader": "Standard" }
// Built in: "Default-Material", "Default-Line", "Default-Skybox".
class Material {
public:
    explicit Material(std::string name);

    std::string name;
    Color color = Color::white();
    std::string mainTexture;  // "" = none
    Vector2 mainTextureOffset;
    Vector2 mainTextureScale = Vector2::one();
    int renderQueue = 2000;
    std::string shader = "Standard";

    // Property names as shaders know them ("_MainTex", "_Color"); others are warned about.
    void SetTextureOffset(const std::string& property, Vector2 offset);
    Vector2 GetTextureOffset(const std::string& property) const;
    void SetColor(const std::string& property, Color c);
    Color GetColor(const std::string& property) const;

    // The shared material this one was copied from (itself for shared ones).
    const std::string& assetName() const { return asset_; }
    bool isInstance() const { return instance_; }
    // A renderer's own copy, named "<name> (Instance)".
    std::shared_ptr<Material> Instantiate() const;

    // The shared material of that name: made in code, built in, or read from resources
    // (read once and kept). Throws std::invalid_argument when there is none, ContentError when
    // its file is broken.
    static std::shared_ptr<Material> Load(const std::string& name);
    // The shared material if it exists already, else nullptr.
    static std::shared_ptr<Material> Find(const std::string& name);
    // Makes (or replaces) a shared material in code.
    static std::shared_ptr<Material> Create(const std::string& name);
    static void ClearCache();

private:
    std::string asset_;
    bool instance_ = false;
};

using MaterialPtr = std::shared_ptr<Material>;

// Material fields are written in content as the material's name.
template <>
struct ValueTraits<MaterialPtr> {
    static FieldType Type() { return {FieldType::Kind::String}; }
    static Value To(const MaterialPtr& m) { return m ? Value::String(m->assetName()) : Value(); }
    static void From(const Value& v, MaterialPtr& out, const std::string& field);
};

}  // namespace quill
