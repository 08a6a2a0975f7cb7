#pragma once
#include <string>

#include "engine/render/Mesh.h"

namespace quill {

// Reads Wavefront OBJ models (v, vt, vn and f lines; polygons are fanned into triangles; other
// lines are ignored). OBJ is right-handed, so x is mirrored and the winding turned, the way
// the editor imports models. Throws ContentError naming the file and line.
class ObjReader {
public:
    static Mesh Read(const std::string& text, const std::string& file, const std::string& name);
};

}  // namespace quill
