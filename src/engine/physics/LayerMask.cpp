/*
 * Keeps one process-wide table of layer names and turns names into layer numbers and bit masks.
 * Setters write to the same table that lookups read, so a renamed layer takes effect at the next
 * lookup; masks already built do not change.
 */
#include "engine/physics/LayerMask.h"

#include <stdexcept>

#include "engine/core/Debug.h"
#include "engine/physics/PhysicsIds.h"

namespace quill {
namespace {

std::vector<std::string> BuiltIn() {
    std::vector<std::string> names(kLayerCount);
    names[0] = "Default";
    names[1] = "TransparentFX";
    names[2] = "Ignore Raycast";
    names[4] = "Water";
    names[5] = "UI";
    return names;
}

std::vector<std::string>& Table() {
    static std::vector<std::string> table = BuiltIn();
    return table;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed layers hold empty strings, so without this an empty name would match the first of
    // them, layer 3 in the built-in table.
    if (name.empty()) return -1;
    const auto& t = Table();
    // If two layers share a name, the lower one is found.
    for (int i = 0; i < kLayerCount; ++i)
        if (t[i] == name) return i;
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (layer < 0 || layer >= kLayerCount) return "";
    return Table()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
    return GetMask(std::vector<std::string>(names));
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
    unsigned mask = 0;
    for (const std::string& n : names) {
        const int layer = NameToLayer(n);
        if (layer < 0) {
            Debug::LogWarning("LayerMask.GetMask: no layer named '" + n + "'");
            continue;
        }
        // Unsigned, so that layer 31 can be shifted into the top bit. Default and Water give 1 |
        // 16 = 17.
        mask |= 1u << layer;
    }
    return int(mask);
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
    if (layer < 0 || layer >= kLayerCount)
        throw std::invalid_argument("LayerMask: layer " + std::to_string(layer) +
                                    " is outside 0..31");
    Table()[layer] = name;
}

const std::vector<std::string>& LayerMask::names() {
    return Table();
}

void LayerMask::SetNames(std::vector<std::string> names) {
    if (names.size() > std::size_t(kLayerCount))
        throw std::invalid_argument("layerNames: at most 32 layers, got " +
                                    std::to_string(names.size()));
    // Lookups index the table up to kLayerCount unchecked, so it must always be full length.
    names.resize(kLayerCount);
    Table() = std::move(names);
}

void LayerMask::ResetNames() {
    Table() = BuiltIn();
}

}  // namespace quill
