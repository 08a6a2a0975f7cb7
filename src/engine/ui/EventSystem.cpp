/*
 * Turns pointer positions into handler calls on scene objects and moves the keyboard focus between
 * controls. Everything is kept in one static State, with a record for each pointer id and weak
 * handles to the objects involved. PointerDown finds the object under the pointer, climbs to
 * whoever takes the press and whoever takes drags, and records both; PointerMove and PointerUp
 * then serve those recorded objects, wherever the pointer has gone. Handlers may call back into
 * these functions, so records are copied or looked up again around the calls.
 */
#include "engine/ui/EventSystem.h"

#include <map>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/scene/World.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiGraphics.h"

namespace quill {

namespace {

// A record exists for hovering pointers too; `pressed` tells a held pointer from one that only
// moved.
struct Pointer {
    Vector2 position;
    Vector2 pressPosition;
    bool pressed = false;
    bool dragging = false;
    bool eligibleForClick = false;
    Ref<GameObject> press;
    Ref<GameObject> drag;
    Ref<GameObject> enter;
};

struct State {
    std::map<int, Pointer> pointers;
    Ref<GameObject> selected;
    bool changingSelection = false;
};

State& state() {
    static State s;
    return s;
}

// Components of `go` that take events of kind H: alive, enabled, on an active object.
template <class H>
std::vector<Ref<Component>> HandlersOn(GameObject* go) {
    // The handles go into a list of their own, so a handler that adds or removes components does
    // not disturb the loop in Execute.
    std::vector<Ref<Component>> out;
    if (!go) return out;
    for (auto& c : go->components())
        if (c->alive() && c->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
            out.emplace_back(c.get());
    return out;
}

// Climbs from `start` itself towards the root and stops at the first object with a usable handler.
// A null `start` gives null, so a raycast that hit nothing needs no check by the caller.
template <class H>
GameObject* HandlerObject(GameObject* start) {
    for (GameObject* g = start; g; g = g->parentObject())
        if (!HandlersOn<H>(g).empty()) return g;
    return nullptr;
}

template <class H, class F>
void Execute(GameObject* go, F&& call) {
    for (const Ref<Component>& r : HandlersOn<H>(go)) {
        Component* c = r.get();
        if (!c || !c->isActiveAndEnabled()) continue;  // an earlier handler switched it off
        // The cast cannot fail here, as HandlersOn listed only components that are an H.
        World::Guarded([&] { call(*dynamic_cast<H*>(c)); },
                       [&] { return c->typeName() + " pointer event on '" + c->name() + "'"; });
    }
}

template <class H, class F>
GameObject* ExecuteHierarchy(GameObject* start, F&& call) {
    GameObject* go = HandlerObject<H>(start);
    if (go) Execute<H>(go, call);
    return go;
}

// `delta` is passed in because PointerMove and PointerUp have already overwritten the old position
// in the record.
PointerEventData DataOf(const Pointer& p, int id, Vector2 delta) {
    PointerEventData d;
    d.position = p.position;
    d.delta = delta;
    d.pressPosition = p.pressPosition;
    d.pointerId = id;
    d.pointerPress = p.press.get();
    d.pointerDrag = p.drag.get();
    d.pointerEnter = p.enter.get();
    d.dragging = p.dragging;
    d.eligibleForClick = p.eligibleForClick;
    return d;
}

// A null object is accepted, which makes typed text, delete and submit do nothing while no control
// has the focus.
template <class F>
void ForSelectables(GameObject* go, F&& fn) {
    if (!go) return;
    for (Selectable* s : go->GetComponents<Selectable>()) {
        World::Guarded([&] { fn(*s); },
                       [&] { return s->typeName() + " focus change on '" + s->name() + "'"; });
    }
}

}  // namespace

EventSystem* EventSystem::current() {
    for (EventSystem* e : FindObjectsOfType<EventSystem>())
        if (e->isActiveAndEnabled()) return e;
    return nullptr;
}

GameObject* EventSystem::currentSelectedGameObject() {
    return state().selected.get();
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    State& s = state();
    // A callback that asks for another focus change, such as an OnDeselect that wants the focus
    // back, is refused here. Otherwise the outer call would go on to select a control that no
    // longer has the focus.
    if (s.changingSelection) {
        Debug::LogWarning("EventSystem: focus change to '" + (go ? go->name : std::string("none")) +
                          "' ignored, asked for while the focus was already changing");
        return;
    }
    GameObject* old = s.selected.get();
    if (old == go) return;
    s.changingSelection = true;
    // Stored before the callbacks, so both OnDeselect and OnSelect already see the new object as
    // the current selection.
    s.selected = go;
    ForSelectables(old, [](Selectable& x) { x.OnDeselect(); });
    ForSelectables(go, [](Selectable& x) { x.OnSelect(); });
    s.changingSelection = false;
}

void EventSystem::PointerDown(Vector2 screen, int pointerId) {
    State& s = state();
    Pointer& p = s.pointers[pointerId];
    // Starts afresh, so nothing from hovering or an earlier press under this id carries over.
    p = Pointer{};
    p.position = screen;
    p.pressPosition = screen;
    p.pressed = true;
    p.eligibleForClick = true;
    GameObject* hit = UiGraphics::Raycast(screen);
    p.enter = hit;

    // Pressing anything that is not the focused control takes the focus away; a control that
    // takes the press gives it to itself.
    if (HandlerObject<Selectable>(hit) != s.selected.get()) SetSelectedGameObject(nullptr);

    // The press and drag takers are not recorded yet, so OnPointerDown sees pointerPress and
    // pointerDrag as null.
    PointerEventData data = DataOf(p, pointerId, Vector2::zero());
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](auto& h) { h.OnPointerDown(data); });
    // An object that handles only clicks must still be recorded as pressed, or PointerUp would
    // have nothing to match the click against.
    if (!pressed) pressed = HandlerObject<IPointerClickHandler>(hit);
    // If the handler released this pointer, the lookup makes a blank record with `pressed` false,
    // and no drag or release follows from it.
    Pointer& after = s.pointers[pointerId];  // a handler may have pressed another pointer
    after.press = pressed;
    // Searched apart from the press, so a button can hold the press while a list above it takes
    // the drag.
    after.drag = HandlerObject<IDragHandler>(hit);
}

void EventSystem::PointerMove(Vector2 screen, int pointerId) {
    State& s = state();
    auto it = s.pointers.find(pointerId);
    if (it == s.pointers.end()) {
        // A hovering pointer: only remembered for IsPointerOverGameObject.
        Pointer p;
        p.position = screen;
        p.enter = UiGraphics::Raycast(screen);
        s.pointers[pointerId] = p;
        return;
    }
    Pointer& p = it->second;
    Vector2 delta = screen - p.position;
    p.position = screen;
    p.enter = UiGraphics::Raycast(screen);
    // Position and hovered object are updated before this exit, so IsPointerOverGameObject stays
    // right for pointers that drag nothing.
    if (!p.pressed || !p.drag.get() || delta.sqrMagnitude() == 0) return;
    if (!p.dragging) {
        // Measured from the press point, so small steps add up: with a threshold of 10, two moves
        // of 6 in one direction give 6, then 12, and the second starts the drag. Its OnDrag still
        // reports a delta of 6. At 0 the test never holds and the first move starts it.
        if ((screen - p.pressPosition).magnitude() < pixelDragThreshold) return;
        p.dragging = true;
        // A drag taken by another object cancels the press, as it does in a scrolling list.
        if (p.press.get() && p.press.get() != p.drag.get()) {
            PointerEventData up = DataOf(p, pointerId, delta);
            GameObject* was = p.press.get();
            // Cleared before the call, so the later PointerUp sends no second release and no
            // click. The handler still gets the old values, copied into `up` above.
            p.press = nullptr;
            p.eligibleForClick = false;
            Execute<IPointerUpHandler>(was, [&](auto& h) { h.OnPointerUp(up); });
        }
    }
    it = s.pointers.find(pointerId);  // the cancelled press's handler may have released it
    if (it == s.pointers.end()) return;
    PointerEventData data = DataOf(it->second, pointerId, delta);
    // The drag object may be null by now; Execute then calls nothing.
    Execute<IDragHandler>(data.pointerDrag, [&](auto& h) { h.OnDrag(data); });
}

void EventSystem::PointerUp(Vector2 screen, int pointerId) {
    State& s = state();
    auto it = s.pointers.find(pointerId);
    if (it == s.pointers.end() || !it->second.pressed) return;
    Pointer p = it->second;
    // Erased before the handlers run, so they see the pointer as released, and a new press they
    // start under the same id is not wiped afterwards.
    s.pointers.erase(it);
    Vector2 delta = screen - p.position;
    p.position = screen;
    GameObject* hit = UiGraphics::Raycast(screen);
    p.enter = hit;
    PointerEventData data = DataOf(p, pointerId, delta);
    if (GameObject* pressed = p.press.get()) {
        Execute<IPointerUpHandler>(pressed, [&](auto& h) { h.OnPointerUp(data); });
        // Both ends are compared after climbing: pressing a button's label and releasing on its
        // edge still clicks, while releasing elsewhere sends only OnPointerUp.
        if (p.eligibleForClick && HandlerObject<IPointerClickHandler>(hit) == pressed)
            Execute<IPointerClickHandler>(pressed, [&](auto& h) { h.OnPointerClick(data); });
    }
}

// Follows the same order as PointerDown without calling a handler: a press handler further up wins
// over a click handler nearer to `hit`.
GameObject* EventSystem::PressTarget(GameObject* hit) {
    if (GameObject* g = HandlerObject<IPointerDownHandler>(hit)) return g;
    return HandlerObject<IPointerClickHandler>(hit);
}

// False for an id without a record, which includes a pointer just released until it moves again.
bool EventSystem::IsPointerOverGameObject(int pointerId) {
    auto& pointers = state().pointers;
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.enter.get();
}

bool EventSystem::IsPointerPressed(int pointerId) {
    auto& pointers = state().pointers;
    auto it = pointers.find(pointerId);
    return it != pointers.end() && it->second.pressed;
}

void EventSystem::SendText(const std::string& text) {
    ForSelectables(currentSelectedGameObject(), [&](Selectable& x) { x.OnTextInput(text); });
}

void EventSystem::SendDeleteBackward() {
    ForSelectables(currentSelectedGameObject(), [](Selectable& x) { x.OnDeleteBackward(); });
}

void EventSystem::SendSubmit() {
    ForSelectables(currentSelectedGameObject(), [](Selectable& x) { x.OnSubmit(); });
}

// Drops everything silently: no OnDeselect or OnPointerUp runs.
void EventSystem::ResetState() {
    state() = State{};
}

namespace {
Registration<EventSystem, Component> eventSystemType("EventSystem", [](auto& t) {
    t.StaticField("pixelDragThreshold", &EventSystem::pixelDragThreshold);
    // The instance is ignored because the focus is shared by all EventSystem components.
    t.template ReadOnly<Ref<GameObject>>("currentSelectedGameObject", [](const EventSystem&) {
        return Ref<GameObject>(EventSystem::currentSelectedGameObject());
    });
});
}  // namespace

}  // namespace quill
