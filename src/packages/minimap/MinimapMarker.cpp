/*
 * Keeps one shared list of markers, which enabling and disabling maintain, and hands out the live,
 * active ones on request.
 */
#include "packages/minimap/MinimapMarker.h"

#include <algorithm>

namespace quill {

namespace {
std::vector<Ref<MinimapMarker>>& registry() {
    static std::vector<Ref<MinimapMarker>> markers;
    return markers;
}
}  // namespace

std::vector<MinimapMarker*> MinimapMarker::Active() {
    auto& r = registry();
    // Refs to destroyed markers read as null here, so they go before the loop below dereferences
    // them.
    std::erase_if(r, [](const Ref<MinimapMarker>& m) { return m.get() == nullptr; });
    std::vector<MinimapMarker*> out;
    for (const auto& m : r)
        if (m->isActiveAndEnabled()) out.push_back(m.get());
    return out;
}

void MinimapMarker::OnEnable() {
    auto& r = registry();
    // Enabling twice without a disable in between must not list the marker twice.
    if (std::none_of(r.begin(), r.end(), [this](const auto& m) { return m.get() == this; }))
        r.emplace_back(this);
}

void MinimapMarker::OnDisable() {
    std::erase_if(registry(), [this](const Ref<MinimapMarker>& m) { return m.get() == this; });
}

namespace {
Registration<MinimapMarker, Behaviour> minimapMarkerType("MinimapMarker", [](auto& t) {
    t.Field("icon", &MinimapMarker::icon);
    t.Field("color", &MinimapMarker::color);
    t.Field("clampToBorder", &MinimapMarker::clampToBorder);
});
}  // namespace

}  // namespace quill
