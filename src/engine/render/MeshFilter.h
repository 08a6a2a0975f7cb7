#pragma once
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"

namespace quill {

// Which mesh the object's MeshRenderer draws (a primitive or a model, by name in content).
class MeshFilter : public Component {
public:
    MeshPtr mesh;
};

}  // namespace quill
