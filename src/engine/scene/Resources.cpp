/*
 * Turns resource names into files under the content root and serves them as templates or raw text.
 * A template is parsed, built, handed to the World as a template and then remembered by name, so
 * later loads return the same object. Text is read from disk on each call.
 */
#include "engine/scene/Resources.h"

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/FrameTally.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace quill {

namespace {
struct Cache {
    // Weak handles: a template destroyed elsewhere reads as none, and Load then drops the entry
    // and reads the file again.
    std::map<std::string, Ref<GameObject>> templates;
    std::set<std::string> loading;  // catches a template that contains itself
};
Cache& cache() {
    static Cache c;
    return c;
}

std::optional<std::filesystem::path> PathOf(const std::string& path) {
    // Resource paths are names inside the content folder, never a way out of it.
    if (path.empty() || path.find("..") != std::string::npos || path.front() == '/')
        return std::nullopt;
    return ContentLoader::ContentRoot() / "resources" / (path + ".json");
}
}  // namespace

GameObject* Resources::Load(const std::string& path) {
    auto& c = cache();
    if (auto it = c.templates.find(path); it != c.templates.end()) {
        if (GameObject* g = it->second.get()) return g;
        c.templates.erase(it);
    }
    auto file = PathOf(path);
    if (!file || !std::filesystem::exists(*file)) return nullptr;
    // If A holds B and B holds A, the second request for A arrives while A is still listed here
    // and not yet cached, so it ends in an error instead of endless recursion.
    if (c.loading.count(path))
        throw ContentError(ContentLoader::DisplayName(*file) + ": contains itself");
    c.loading.insert(path);
    // Takes the name off the list on each way out, exceptions included; otherwise one broken file
    // would be reported as containing itself on the next try.
    struct Done {
        std::string p;
        ~Done() { cache().loading.erase(p); }
    } done{path};
    FrameTally::Count(FrameTally::ContentFiles);
    auto doc = ContentLoader::ParseFile(*file);
    auto roots = ContentLoader::Build(ContentLoader::DisplayName(*file), doc);
    if (roots.size() != 1) {
        // The objects are already built at this point, so they must be destroyed before the error
        // leaves.
        for (GameObject* r : roots) World::Get().DestroyImmediate(r);
        throw ContentError(ContentLoader::DisplayName(*file) +
                           ": a template holds exactly one root object");
    }
    World::Get().MakeTemplate(roots[0]);
    c.templates[path] = roots[0];
    return roots[0];
}

std::optional<std::string> Resources::LoadText(const std::string& path) {
    auto file = PathOf(path);
    if (!file) return std::nullopt;
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream buf;
    buf << in.rdbuf();
    return buf.str();
}

void Resources::Clear() {
    for (auto& [p, r] : cache().templates)
        if (GameObject* g = r.get()) World::Get().DestroyImmediate(g);
    cache().templates.clear();
}

}  // namespace quill
