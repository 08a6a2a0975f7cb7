/*
 * Registers MeshFilter for reflection, exposing its mesh as a field.
 */
#include "engine/render/MeshFilter.h"

namespace quill {
namespace {
Registration<MeshFilter, Component> meshFilterType("MeshFilter", [](auto& t) {
    t.Field("mesh", &MeshFilter::mesh);
});
}  // namespace
}  // namespace quill
