#pragma once

#include <initializer_list>
#include <string>
#include <vector>

namespace quill {

// Layer names and masks. Layers 0..31; the names are Default (0), TransparentFX (1),
// Ignore Raycast (2), Water (4) and UI (5) plus whatever the game names (code or content:
// Physics.layerNames). A mask has bit `1 << layer` set for each layer it takes.
struct LayerMask {
    int value = 0;

    LayerMask() = default;
    LayerMask(int mask) : value(mask) {}
    operator int() const { return value; }

    // -1 for an unknown name.
    static int NameToLayer(const std::string& name);
    // "" for a layer without a name.
    static std::string LayerToName(int layer);
    // Unknown names add nothing and are logged as warnings.
    static int GetMask(std::initializer_list<std::string> names);
    static int GetMask(const std::vector<std::string>& names);
    template <class... Names>
    static int GetMask(const std::string& first, const Names&... rest) {
        return GetMask({first, std::string(rest)...});
    }

    // Names a layer at run time (throws std::invalid_argument outside 0..31).
    static void SetLayerName(int layer, const std::string& name);
    // The whole table, 32 entries ("" for unnamed layers).
    static const std::vector<std::string>& names();
    // Replaces the table (content: Physics.layerNames); missing entries are unnamed.
    static void SetNames(std::vector<std::string> names);
    // Back to the built-in names only.
    static void ResetNames();
};

}  // namespace quill
