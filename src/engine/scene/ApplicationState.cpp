#include "engine/scene/ApplicationState.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/script/TypeInfo.h"

namespace quill {

namespace {

struct AppRunState {
    bool windowFocus = true;
    bool background = false;
    int covers = 0;
    bool quit = false;
    bool focus = true;  // last delivered
    bool paused = false;
};

AppRunState& appState() {
    static AppRunState s;
    return s;
}

bool AppFocusNow() {
    const AppRunState& s = appState();
    return s.windowFocus && !s.background && s.covers == 0;
}

// Whether components of a type take `method` with `arity` arguments, looked up once per type:
// a scene holds thousands of components of a few dozen types, and an ad shown changes the focus
// twice. Method tables are filled at registration and never change afterwards.
using TakersByType = std::unordered_map<const TypeInfo*, bool>;
bool TakesMessage(TakersByType& known, const TypeInfo& type, const std::string& method,
                  size_t arity) {
    auto it = known.find(&type);
    if (it != known.end()) return it->second;
    const MethodInfo* m = type.FindMethod(method);
    return known[&type] = m && m->params.size() == arity;
}

// Calls `method` with `args` on every component that has it. The list is taken first, so a
// handler that creates or destroys objects changes nothing about who is asked this time.
void DeliverAppMessage(const std::string& method, const std::vector<Value>& args) {
    static std::unordered_map<std::string, TakersByType> byMethod;
    TakersByType& known = byMethod[method];
    std::vector<Ref<Component>> asked;
    for (Component* c : World::Get().ComponentsOfType<Component>()) {
        if (!c->alive() || !c->type() || !TakesMessage(known, *c->type(), method, args.size()) ||
            !c->isActiveAndEnabled())
            continue;
        asked.emplace_back(c);
    }
    for (const Ref<Component>& ref : asked) {
        Component* c = ref.get();
        if (!c) continue;
        World::Guarded([&] { c->CallMethod(method, args); },
                       [&] { return c->typeName() + "." + method + " on '" + c->name() + "'"; });
    }
}

void DeliverAppFocusIfChanged() {
    const bool now = AppFocusNow();
    if (now == appState().focus) return;
    appState().focus = now;
    DeliverAppMessage("OnApplicationFocus", {Value::Bool(now)});
}

}  // namespace

void ApplicationState::SetWindowFocus(bool focused) {
    appState().windowFocus = focused;
    DeliverAppFocusIfChanged();
}

void ApplicationState::SetInBackground(bool background) {
    AppRunState& s = appState();
    if (s.background == background) return;
    s.background = background;
    if (background) {
        DeliverAppFocusIfChanged();
        s.paused = true;
        DeliverAppMessage("OnApplicationPause", {Value::Bool(true)});
    } else {
        s.paused = false;
        DeliverAppMessage("OnApplicationPause", {Value::Bool(false)});
        DeliverAppFocusIfChanged();
    }
}

void ApplicationState::SetCovered(bool covered) {
    AppRunState& s = appState();
    s.covers = covered ? s.covers + 1 : std::max(0, s.covers - 1);
    DeliverAppFocusIfChanged();
}

void ApplicationState::Quit() {
    if (appState().quit) return;
    appState().quit = true;
    DeliverAppMessage("OnApplicationQuit", {});
}

bool ApplicationState::hasFocus() {
    return appState().focus;
}

bool ApplicationState::isPaused() {
    return appState().paused;
}

bool ApplicationState::hasQuit() {
    return appState().quit;
}

void ApplicationState::Reset() {
    appState() = AppRunState();
}

}  // namespace quill
