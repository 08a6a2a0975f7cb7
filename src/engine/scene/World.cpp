/*
 * Owns the game objects, runs the frame and takes components through Awake, OnEnable, Start, the
 * update calls, OnDisable and OnDestroy. Objects begin suspended; copies are filled in first and
 * then placed and woken by Commit. Activation, enabling and reparenting lead to Live or Unlive,
 * which maintain the three update lists that Tick walks. Destroy without a delay marks objects at
 * once but leaves the callbacks and the freeing to a queue emptied near the end of the frame.
 * Structural changes call Restructured(), so that SceneComponents() rebuilds its list.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Time.h"
#include "engine/scene/ApplicationState.h"
#include "engine/script/Scheduler.h"

namespace quill {

// Never destroyed: tearing objects down at exit would call into statics already gone. The
// runner resets the world before it returns.
World& World::Get() {
    static auto* w = new World();
    return *w;
}

World::World() = default;

void World::LogException(const std::string& what, const std::string& message) {
    Debug::LogError("Exception in " + what + ": " + message);
}

bool World::Guard(const std::string& what, const std::function<void()>& fn) {
    return Guarded(fn, [&] { return what; });
}

void World::Reset() {
    Restructured();
    for (GameObject* r : std::vector<GameObject*>(roots_)) DestroyNow(r);
    // Objects without a parent that are not listed as roots, such as templates and suspended
    // trees, still need their callbacks.
    std::vector<GameObject*> rest;
    for (auto& [k, v] : objects_)
        if (!v->transform_->parent_) rest.push_back(v.get());
    for (GameObject* r : rest) DestroyNow(r);
    objects_.clear();
    roots_.clear();
    for (auto& l : updaters_) l.clear();
    for (auto& h : updaterHoles_) h = 0;
    pendingStarts_.clear();
    destroyQueue_.clear();
    Scheduler::Get().Clear();
    fixedAccumulator_ = 0;
    // nextScene_ keeps counting across resets, so a scene handle from before does not match the
    // new active scene. Hooks are kept too.
    activeScene_ = nextScene_++;
    byType_.clear();
    Time::Reset();
    ApplicationState::Reset();  // a fresh world is a fresh app run
}

// ---- hooks ----

int World::AddHook(Phase phase, std::function<void()> hook) {
    hooks_.push_back({nextHook_, phase, std::move(hook)});
    return nextHook_++;
}

void World::RemoveHook(int id) {
    std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void World::RunHooks(Phase p) {
    for (size_t i = 0; i < hooks_.size(); ++i)
        if (hooks_[i].phase == p) Guard("engine system", hooks_[i].fn);
}

// ---- the frame ----

void World::Tick(double realSeconds) {
    Time::unscaledDeltaTime = float(realSeconds);
    Time::unscaledTime += realSeconds;
    // The cap applies before the scale: a frame of 0.5 s with a maximum of 0.1 and a time scale of
    // 2 advances the game by 0.2.
    const float dt = std::min(float(realSeconds), Time::maximumDeltaTime) * Time::timeScale;
    Time::deltaTime = dt;
    Time::time += dt;
    ++Time::frameCount;

    fixedAccumulator_ += dt;
    const double fixed = Time::fixedDeltaTime;
    // Whole steps are taken and the rest carries over: with a step of 0.02, a frame of 0.05 runs
    // two and keeps 0.01. The 1e-9 lets a step through that rounding left a hair short.
    while (fixedAccumulator_ >= fixed - 1e-9) {
        fixedAccumulator_ -= fixed;
        Time::fixedTime += fixed;
        Time::inFixedTimeStep = true;
        Time::deltaTime = float(fixed);
        RunList(0, &Component::FixedUpdate, "FixedUpdate");
        RunHooks(Phase::PhysicsStep);
        Scheduler::Get().RunFixed();
        Time::inFixedTimeStep = false;
        Time::deltaTime = dt;
    }

    RunHooks(Phase::Input);
    // Comes after the fixed steps, and RunList skips components that have not started, so a
    // component started here gets its first Update in this frame but its first FixedUpdate in a
    // later one.
    RunStarts();
    RunList(1, &Component::Update, "Update");
    Scheduler::Get().RunDueInvokes();
    Scheduler::Get().RunFrame();
    RunHooks(Phase::Tweens);
    RunHooks(Phase::Animators);
    RunList(2, &Component::LateUpdate, "LateUpdate");
    RunHooks(Phase::Render);
    Scheduler::Get().RunEndOfFrame();
    FlushDestroys();
    RunHooks(Phase::SceneLoad);
}

void World::RunList(int list, void (Component::*fn)(), const char* what) {
    auto& l = updaters_[list];
    // The length is taken up front, so components that go live during the pass wait for the next
    // one. Those that stop are set to null by Unlive rather than erased, which keeps the index
    // right.
    const size_t n = l.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = l[i];
        if (!c || !c->started_ || c->destroyed_) continue;
        Guarded([&] { (c->*fn)(); },
                [&] { return c->typeName() + "." + what + " on '" + c->name() + "'"; });
    }
    // Compacts after the walk, once more than 16 holes fill over half the list: 21 holes in 40
    // slots do, 17 do not. The order is kept, and the components get their new slots, which Unlive
    // relies on.
    if (updaterHoles_[list] > 16 && updaterHoles_[list] * 2 > l.size()) {
        size_t w = 0;
        for (size_t r = 0; r < l.size(); ++r) {
            if (!l[r]) continue;
            l[r]->updateSlot_[list] = int(w);
            l[w++] = l[r];
        }
        l.resize(w);
        updaterHoles_[list] = 0;
    }
}

void World::RunStarts() {
    std::vector<Ref<Component>> pending;
    // Swapped out first, so a component that goes live inside a Start is queued for the next
    // frame.
    pending.swap(pendingStarts_);
    for (auto& r : pending) {
        Component* c = r.get();
        if (!c) continue;
        // Cleared even if Start is skipped below, so a component switched off before its Start can
        // queue again when it next goes live.
        c->startQueued_ = false;
        if (c->started_ || !c->live_) continue;
        c->started_ = true;
        Guarded([&] { c->Start(); },
                [&] { return c->typeName() + ".Start on '" + c->name() + "'"; });
    }
}

size_t World::updatingCount(int list) const {
    return updaters_[list].size() - updaterHoles_[list];
}

// ---- lifecycle ----

void World::AwakeIfNeeded(Component* c) {
    if (c->awoken_) return;
    // Set before the call, so Awake is not entered again when it changes its own enabled or active
    // state. The flag also decides later whether OnDestroy runs.
    c->awoken_ = true;
    Guarded([&] { c->Awake(); }, [&] { return c->typeName() + ".Awake on '" + c->name() + "'"; });
}

void World::Live(Component* c) {
    c->live_ = true;
    for (int l = 0; l < 3; ++l) {
        // Bit l stands for list l: 0 FixedUpdate, 1 Update, 2 LateUpdate, so a mask of 5 joins the
        // first and the last. A slot of 0 or more means already listed.
        if (!(c->updateMask_ & (1 << l)) || c->updateSlot_[l] >= 0) continue;
        c->updateSlot_[l] = int(updaters_[l].size());
        updaters_[l].push_back(c);
    }
    if (!c->started_ && !c->startQueued_) {
        c->startQueued_ = true;
        pendingStarts_.push_back(Ref<Component>(c));
    }
    // Runs after the lists are set up, so an OnEnable that disables its own component finds the
    // slots to release.
    Guarded([&] { c->OnEnable(); },
            [&] { return c->typeName() + ".OnEnable on '" + c->name() + "'"; });
}

void World::Unlive(Component* c) {
    c->live_ = false;
    for (int l = 0; l < 3; ++l) {
        if (c->updateSlot_[l] < 0) continue;
        // Leaves a hole instead of erasing: RunList may be walking this list, and the slots of the
        // other components must stay valid.
        updaters_[l][c->updateSlot_[l]] = nullptr;
        c->updateSlot_[l] = -1;
        ++updaterHoles_[l];
    }
    Guarded([&] { c->OnDisable(); },
            [&] { return c->typeName() + ".OnDisable on '" + c->name() + "'"; });
}

void World::CollectTree(GameObject* go, std::vector<GameObject*>& out) const {
    out.push_back(go);
    for (Transform* t : go->transform_->children_) CollectTree(t->gameObject(), out);
}

void World::Activate(GameObject* root) {
    std::vector<GameObject*> order;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        if (!g->activeSelf_) return;
        order.push_back(g);
        for (Transform* t : g->transform_->children_) collect(t->gameObject());
    };
    collect(root);
    // The order is settled before any callback runs. Awake may destroy or deactivate objects
    // further on, so they are held by Ref and checked again in the loop.
    std::vector<Ref<GameObject>> refs(order.begin(), order.end());
    for (auto& r : refs) {
        GameObject* go = r.get();
        if (!go || !go->activeInHierarchy()) continue;
        // Indexed because Awake may add components and move the vector. One component gets Awake
        // and OnEnable before the next gets its Awake; a disabled one gets just Awake.
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->destroyed_) continue;
            AwakeIfNeeded(c);
            if (c->enabled_ && !c->live_ && !c->destroyed_ && go->activeInHierarchy()) Live(c);
        }
    }
}

void World::Deactivate(GameObject* root) {
    std::vector<GameObject*> order;
    std::function<void(GameObject*)> collect = [&](GameObject* g) {
        // The root may already have its own flag off, which is what led here. Inactive objects
        // below it were not live, so their subtrees are skipped.
        if (!g->activeSelf_ && g != root) return;
        order.push_back(g);
        for (Transform* t : g->transform_->children_) collect(t->gameObject());
    };
    collect(root);
    for (GameObject* go : order) {
        Scheduler::Get().StopAllOfObject(go->GetInstanceID());
        for (size_t i = 0; i < go->components_.size(); ++i) {
            Component* c = go->components_[i].get();
            if (c->live_) Unlive(c);
        }
    }
}

void World::OnComponentAdded(Component* c) {
    GameObject* go = c->go_;
    if (!go->activeInHierarchy()) return;
    AwakeIfNeeded(c);
    if (c->enabled_ && !c->live_ && !c->destroyed_ && go->activeInHierarchy()) Live(c);
}

// Expects enabled_ to hold the new value and compares it with live_, so setting the same value
// twice does nothing.
void World::OnEnabledChanged(Component* c) {
    GameObject* go = c->go_;
    if (!go || !go->activeInHierarchy() || c->destroyed_) return;
    if (c->enabled_ && !c->live_) {
        AwakeIfNeeded(c);
        Live(c);
    } else if (!c->enabled_ && c->live_) {
        Unlive(c);
    }
}

// Compares activity in the hierarchy, not the object's own flag: switching on a child of an
// inactive parent wakes nothing.
void World::OnActiveChanged(GameObject* go, bool wasActive) {
    ++activeTree_;
    bool now = go->activeInHierarchy();
    if (!wasActive && now) Activate(go);
    if (wasActive && !now) Deactivate(go);
}

void World::OnParentChanged(GameObject* go, bool wasActive, bool wasRoot) {
    Restructured();
    bool isRoot = go->transform_->parent_ == nullptr;
    if (wasRoot && !isRoot) {
        RemoveRoot(go);
    } else if (!wasRoot && isRoot && !go->suspended_ && !go->template_) {
        AddRoot(go, go->scene_ ? go->scene_ : activeScene_);
    }
    // Below a parent, the scene is that of the root. The activity change follows last, so
    // callbacks see the object in its final place.
    if (!isRoot) go->scene_ = go->transform_->root()->gameObject()->scene_;
    OnActiveChanged(go, wasActive);
}

// ---- objects and scenes ----

GameObject* World::CreateObject(const std::string& name) {
    GameObject* go = CreateSuspended(name);
    go->suspended_ = false;
    AddRoot(go, activeScene_);
    return go;
}

GameObject* World::CreateSuspended(const std::string& name) {
    Restructured();
    auto owned = std::unique_ptr<GameObject>(new GameObject(name));
    GameObject* go = owned.get();
    go->suspended_ = true;
    // Owned from here on but not in roots_, so root lookups miss it until Commit or CreateObject
    // lists it.
    objects_.emplace(go, std::move(owned));
    auto t = std::make_unique<Transform>();
    go->Attach(std::move(t), TypeRegistry::Of<Transform>(), 0);
    return go;
}

// sceneHandle counts for a root; below a parent the object takes the scene of its root. The whole
// tree leaves suspension before anything wakes.
void World::Commit(GameObject* root, int sceneHandle) {
    Restructured();
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* g : tree) g->suspended_ = false;
    if (!root->transform_->parent_) {
        AddRoot(root, sceneHandle);
    } else {
        root->scene_ = root->transform_->root()->gameObject()->scene_;
    }
    if (root->activeInHierarchy()) Activate(root);
}

void World::MakeTemplate(GameObject* root) {
    Restructured();
    std::vector<GameObject*> tree;
    CollectTree(root, tree);
    for (GameObject* g : tree) {
        g->template_ = true;
        g->suspended_ = false;
    }
    // Off the root list, a template is not reached by UnloadScene or SceneComponents; Reset finds
    // it through objects_.
    RemoveRoot(root);
}

void World::AddRoot(GameObject* go, int scene) {
    Restructured();
    go->scene_ = scene;
    if (std::find(roots_.begin(), roots_.end(), go) == roots_.end()) roots_.push_back(go);
}

void World::RemoveRoot(GameObject* go) {
    Restructured();
    std::erase(roots_, go);
}

int World::NewScene() {
    return nextScene_++;
}

// Returns a copy without objects marked destroyed, so UnloadScene can destroy roots while going
// through it.
std::vector<GameObject*> World::RootsOf(int handle) const {
    std::vector<GameObject*> out;
    for (GameObject* r : roots_)
        if (r->scene_ == handle && !r->destroyed_) out.push_back(r);
    return out;
}

std::vector<GameObject*> World::AllRoots() const {
    std::vector<GameObject*> out = RootsOf(activeScene_);
    for (GameObject* r : roots_)
        if (r->scene_ != activeScene_ && !r->destroyed_) out.push_back(r);
    return out;
}

const std::vector<Component*>& World::SceneComponents() {
    // Rebuilt when structure_ has moved since the last build. The list holds plain pointers, so
    // use it before the next structural change.
    if (sceneComponentsStructure_ != structure_) {
        sceneComponents_.clear();
        std::vector<GameObject*> objs;
        for (GameObject* root : AllRoots()) {
            objs.clear();
            root->CollectInChildren(objs, true);
            for (GameObject* o : objs)
                for (auto& c : o->components_) sceneComponents_.push_back(c.get());
        }
        sceneComponentsStructure_ = structure_;
    }
    return sceneComponents_;
}

void World::UnloadScene(int handle) {
    for (GameObject* r : RootsOf(handle)) DestroyNow(r);
    // Pending destroys of that scene's objects are gone with them.
    std::erase_if(destroyQueue_, [](const PendingDestroy& p) { return !Object::FindAny(p.id); });
}

void World::DontDestroyOnLoad(GameObject* obj) {
    Restructured();
    if (!obj) return;
    GameObject* root = obj->transform_->root()->gameObject();
    if (root != obj)
        Debug::LogWarning("DontDestroyOnLoad only works for root objects; '" + obj->name +
                          "' keeps its root '" + root->name + "' alive");
    // The persistent handle differs from the one being unloaded, so UnloadScene passes this root
    // and its whole tree by.
    root->scene_ = kPersistentScene;
}

// ---- destruction ----

void World::Destroy(Object* obj, float delay) {
    if (!obj || !obj->alive()) return;
    if (dynamic_cast<Transform*>(obj)) {
        Debug::LogError("Destroying a Transform is not allowed; destroy its game object instead");
        return;
    }
    if (delay > 0) {
        // A delayed object stays alive until it is due: a delay of 2 asked for at time 10 gives
        // 12, in game time, which follows the time scale.
        destroyQueue_.push_back({obj->GetInstanceID(), Time::time + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(obj)) {
        std::vector<GameObject*> tree;
        CollectTree(go, tree);
        // Marked right away, so RunList skips the whole tree for the rest of the frame, while
        // OnDisable and OnDestroy wait for FlushDestroys.
        for (GameObject* g : tree) {
            g->MarkDestroyed();
            for (auto& c : g->components_) c->MarkDestroyed();
        }
    } else {
        obj->MarkDestroyed();
    }
    Restructured();
    destroyQueue_.push_back({obj->GetInstanceID(), -1});
}

void World::DestroyImmediate(Object* obj) {
    if (!obj) return;
    if (auto* go = dynamic_cast<GameObject*>(obj))
        DestroyNow(go);
    else if (auto* c = dynamic_cast<Component*>(obj))
        DestroyComponentNow(c);
}

void World::FlushDestroys() {
    if (destroyQueue_.empty()) return;
    std::vector<PendingDestroy> due, later;
    for (auto& p : destroyQueue_) (p.at <= Time::time ? due : later).push_back(p);
    // Put back before anything is destroyed, so a Destroy called from OnDestroy joins the queue
    // for the next flush.
    destroyQueue_ = std::move(later);
    for (auto& p : due) {
        // Looked up by id, since an earlier entry may have taken this object with it, as a parent
        // does its children.
        Object* o = Object::FindAny(p.id);
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o))
            DestroyNow(go);
        else if (auto* c = dynamic_cast<Component*>(o))
            DestroyComponentNow(c);
    }
}

void World::DestroyComponentNow(Component* c) {
    Restructured();
    if (dynamic_cast<Transform*>(c)) return;
    c->MarkDestroyed();
    if (c->live_) Unlive(c);
    if (c->awoken_) Guarded([&] { c->OnDestroy(); }, [&] { return c->typeName() + ".OnDestroy"; });
    Scheduler::Get().Forget(c);
    auto& comps = c->go_->components_;
    auto it = std::find_if(comps.begin(), comps.end(), [c](auto& p) { return p.get() == c; });
    if (it != comps.end()) comps.erase(it);
    Restructured();  // again: OnDestroy may have looked things up meanwhile
}

void World::DestroyNow(GameObject* go) {
    Restructured();
    auto found = objects_.find(go);
    if (found == objects_.end()) return;
    std::vector<GameObject*> tree;
    CollectTree(go, tree);
    // Marking, disabling, OnDestroy and freeing are separate passes, so this call frees nothing
    // until its callbacks have run, and OnDestroy starts after the last OnDisable. The final pass
    // goes backwards to free children before parents.
    for (GameObject* g : tree) {
        g->MarkDestroyed();
        for (auto& c : g->components_) c->MarkDestroyed();
    }
    for (GameObject* g : tree) {
        Scheduler::Get().StopAllOfObject(g->GetInstanceID());
        for (auto& c : g->components_)
            if (c->live_) Unlive(c.get());
    }
    for (GameObject* g : tree)
        for (auto& c : g->components_) {
            if (c->awoken_)
                Guarded([&] { c->OnDestroy(); },
                        [&] { return c->typeName() + ".OnDestroy on '" + g->name + "'"; });
            Scheduler::Get().Forget(c.get());
        }
    Transform* t = go->transform_;
    if (t->parent_) std::erase(t->parent_->children_, t);
    t->parent_ = nullptr;
    t->Touched();
    RemoveRoot(go);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        (*it)->transform_->children_.clear();
        objects_.erase(*it);
    }
    Restructured();  // again: OnDestroy may have looked things up meanwhile
}

// ---- copies ----

namespace {
// Ids in the map belong to the copied tree and are switched to the copy; others stay, so a
// reference to an outside object is shared. With 11 copied as 21, a list of 11 and 5 becomes 21
// and 5.
void Remap(Value& v, const std::unordered_map<uint64_t, uint64_t>& map) {
    if (v.kind == Value::Kind::Object) {
        auto it = map.find(v.id);
        if (it != map.end()) v.id = it->second;
    } else if (v.kind == Value::Kind::List) {
        for (auto& e : v.list) Remap(e, map);
    }
}
}  // namespace

// Creates all objects and components first, noting old and new ids, and copies the field values
// afterwards, because a field may refer to something further down the tree. The result is
// suspended until the caller commits it.
GameObject* World::CloneSuspended(const GameObject* original, Transform* parent) {
    Restructured();
    if (!original) throw NullReferenceException("Instantiate of a missing object");
    std::unordered_map<uint64_t, uint64_t> map;
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::function<GameObject*(const GameObject*, Transform*)> clone =
        [&](const GameObject* src, Transform* dstParent) -> GameObject* {
        GameObject* dst = CreateSuspended(src->name);
        dst->tag = src->tag;
        dst->layer = src->layer;
        dst->activeSelf_ = src->activeSelf_;
        Transform* st = src->transform_;
        Transform* dt = dst->transform_;
        dt->localPosition_ = st->localPosition_;
        dt->localRotation_ = st->localRotation_;
        dt->localScale_ = st->localScale_;
        if (dstParent) {
            dt->parent_ = dstParent;
            dstParent->children_.push_back(dt);
        }
        dt->Touched();
        map[src->GetInstanceID()] = dst->GetInstanceID();
        map[st->GetInstanceID()] = dt->GetInstanceID();
        for (auto& sc : src->components_) {
            if (sc.get() == st || sc->destroyed_) continue;
            if (!sc->type_ || !sc->type_->create) {
                Debug::LogError("Instantiate: component " + sc->typeName() + " on '" + src->name +
                                "' has no registered type and is not copied");
                continue;
            }
            Component* dc = dst->Attach(sc->type_->create(), sc->type_, sc->type_->updateMask);
            dc->enabled_ = sc->enabled_;
            map[sc->GetInstanceID()] = dc->GetInstanceID();
            pairs.emplace_back(sc.get(), dc);
        }
        for (Transform* child : st->children_) clone(child->gameObject(), dt);
        return dst;
    };
    GameObject* root = clone(original, nullptr);
    root->name = original->name + "(Clone)";
    for (auto& pair : pairs) {
        auto* src = pair.first;  // plain names: clang 14 cannot capture structured bindings
        auto* dst = pair.second;
        for (const FieldInfo* f : src->type_->AllFields()) {
            if (f->isStatic || f->readOnly) continue;
            Guard("Instantiate: copying " + src->typeName() + "." + f->name + " of '" +
                      src->name() + "'",
                  [&] {
                      Value v = f->get(src);
                      Remap(v, map);
                      f->set(dst, v);
                  });
        }
    }
    if (parent) {
        // Linked directly rather than by SetParent, so the local pose is kept and no activation
        // runs on the suspended copy.
        root->transform_->parent_ = parent;
        root->transform_->Touched();
        parent->children_.push_back(root->transform_);
        Restructured();
    }
    return root;
}

GameObject* World::Instantiate(const GameObject* original, Transform* parent) {
    GameObject* root = CloneSuspended(original, parent);
    Commit(root, parent ? parent->root()->gameObject()->scene_ : activeScene_);
    return root;
}

GameObject* World::Instantiate(const GameObject* original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    // Posed before it wakes, so Awake sees where it stands.
    GameObject* root = CloneSuspended(original, parent);
    // These are world values, converted through the parent, so the parent has to be linked
    // already, as CloneSuspended does.
    root->transform_->SetPosition(position);
    root->transform_->SetRotation(rotation);
    Commit(root, parent ? parent->root()->gameObject()->scene_ : activeScene_);
    return root;
}

}  // namespace quill
