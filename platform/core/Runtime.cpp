/*
 * Owns the game's objects and scenes and drives them frame by frame. Step advances the clocks,
 * then runs fixed steps, starts, updates, routines, late updates and pending destructions in a set
 * order. Attaching a component enters it in the hook lists that Step walks; destroying it leaves
 * null gaps there, which are closed between passes. Instantiate builds a detached copy, or refills
 * a shelved one that DestroyObjectNow kept, then places it, poses it and only then runs its hooks.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/InputTap.h"
#include "platform/core/Reflection.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace velkor {

namespace {
// The runtime constructed last. The destructor puts back the one before it, so nested runtimes
// have to be destroyed in reverse order of construction.
Runtime* gCurrent = nullptr;
}

Runtime::Runtime() : previous_(gCurrent) {
    gCurrent = this;
    Time::Reset();
    RegisterCoreTypes();
    // Objects created without a scene go into the active one, so it must exist before any object
    // does.
    activeScene_ = CreateScene("Untitled");
}

Runtime::~Runtime() {
    // Makes ShelveCopy refuse copies and keeps UnloadSceneNow from creating a replacement scene,
    // so that teardown frees things instead of keeping or making them.
    shuttingDown_ = true;
    // Coroutine frames go first, while the objects their local variables may refer to still exist.
    routines_.Clear();
    invokes_.Clear();
    // Scenes go in load order, the surviving objects last, templates after everything.
    for (Scene* s : LoadedScenes()) UnloadSceneNow(s);
    if (persistentScene_) UnloadSceneNow(persistentScene_);
    // Walks a copy of the list because DestroyObjectNow removes the template from templates_.
    // Destroying a template also frees the copies on its shelf.
    for (GameObject* t : std::vector<GameObject*>(templates_)) DestroyObjectNow(t);
    templates_.clear();
    // A second time, for routines that OnDisable or OnDestroy started during the teardown above.
    routines_.Clear();
    ownedSystems_.clear();
    systems_.clear();
    // Frees what no scene or template list reached, such as objects made by CreateDetached and
    // never placed.
    objects_.clear();
    gCurrent = previous_;
}

Runtime& Runtime::Current() {
    // The assert is gone in builds with NDEBUG, so code that may run without a runtime has to ask
    // HasCurrent first.
    assert(gCurrent && "no runtime: construct a velkor::Runtime first");
    return *gCurrent;
}

bool Runtime::HasCurrent() {
    return gCurrent != nullptr;
}

float Runtime::HeadlessFrameTime() {
    // A target of 30 gives steps of 1/30 s; zero or a negative target falls back to 1/60 s.
    return Application::targetFrameRate > 0 ? 1.0f / static_cast<float>(Application::targetFrameRate)
                                            : 1.0f / 60.0f;
}

void Runtime::StepHeadless() {
    Step(HeadlessFrameTime());
}

long long Runtime::FrameCount() const {
    return Time::frameCount;
}

// ---------------------------------------------------------------------------------------------
// The frame

// One pass of a per-frame hook. Components attached during the pass wait for the next one (they
// have not started yet anyway); those destroyed during it read as null and are skipped.
// The components lie wherever they were allocated, so the pass asks for the memory of the ones a
// few places ahead while it runs the current hook (the start of each and its lifecycle flags).
void Runtime::RunHook(const std::vector<Component*>& list, void (Component::*hook)()) {
    constexpr size_t kAhead = 8;
    const size_t n = list.size();
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        if (i + kAhead < list.size()) {
            if (const Component* next = list[i + kAhead]) {
                __builtin_prefetch(next);
                __builtin_prefetch(&next->enabledCalled_);
            }
        }
        Component* c = list[i];
        // started_ keeps the hook from running before Start. enabledCalled_ is tested instead of
        // enabled_, so the hook runs only between a component's OnEnable and its OnDisable.
        if (c && c->started_ && c->enabledCalled_) (c->*hook)();
    }
}

void Runtime::Step(float realDeltaSeconds) {
    const InputTap::GameScope frame;
    ++Time::frameCount;
    Time::realtimeSinceStartup += static_cast<double>(realDeltaSeconds);
    // Limits what a long stall feeds into the game. With maximumDeltaTime at 0.25, a frame of 2 s
    // adds 2 to realtimeSinceStartup but 0.25 to unscaledTime.
    const float unscaled = std::min(std::max(realDeltaSeconds, 0.0f), Time::maximumDeltaTime);
    Time::unscaledDeltaTime = unscaled;
    Time::unscaledTime += static_cast<double>(unscaled);
    // A time scale of 0 freezes Time::time, and with it fixed steps and delayed destructions. The
    // max keeps a negative scale from running game time backwards.
    const float scaled = unscaled * std::max(Time::timeScale, 0.0f);
    Time::time += static_cast<double>(scaled);

    // Fixed steps catch up with game time.
    Time::inFixedTimeStep = true;
    // Code called from a fixed step reads the fixed length as deltaTime; the frame's own value is
    // put back after the loop.
    Time::deltaTime = Time::fixedDeltaTime;
    // With a fixed step of 0.02, fixedTime 0 and time 0.05, two steps run and the remaining 0.01
    // carries over to the next frame. The small tolerance keeps rounding from delaying a step that
    // falls exactly on the boundary. The loop ends because fixedTime grows, so fixedDeltaTime must
    // be positive.
    while (Time::fixedTime + static_cast<double>(Time::fixedDeltaTime) <= Time::time + 1e-9) {
        Time::fixedTime += static_cast<double>(Time::fixedDeltaTime);
        ++Time::fixedStepCount;
        RunHook(fixedUpdaters_, &Component::FixedUpdate);
        // Iterates over a copy, so a system that adds or removes systems during its step does not
        // upset the loop.
        for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) s->FixedStep(Time::fixedDeltaTime);
        // Runs inside the loop, after the count was raised, so a routine waiting for fixed updates
        // can resume once per step even when a frame runs several.
        routines_.ResumeFixedUpdate();
    }
    Time::inFixedTimeStep = false;
    Time::deltaTime = scaled;

    for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) s->InputStep();

    // Comes before Update, so a component enabled before this point gets Start and its first
    // Update in the same frame. One enabled during Update starts in the next frame.
    RunStarts();

    RunHook(updaters_, &Component::Update);

    routines_.ResumeFrameWaits();
    invokes_.RunDue();

    for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) s->AnimationStep(Time::deltaTime);

    RunHook(lateUpdaters_, &Component::LateUpdate);

    for (FrameSystem* s : std::vector<FrameSystem*>(systems_)) s->PresentStep();

    routines_.ResumeEndOfFrame();

    // Objects passed to Destroy without a delay go here, after the routines and systems of the
    // frame have had their last chance to use them.
    RunDestructions(false);
    // Scene switches run last; what they schedule for destruction goes with them. Jobs queued while
    // these run wait for the next frame.
    if (!endOfFrame_.empty()) {
        // The queue is moved out first, so a job that calls AtEndOfFrame appends to the emptied
        // member and not to the list being walked.
        auto jobs = std::move(endOfFrame_);
        endOfFrame_.clear();
        for (auto& job : jobs) job();
        RunDestructions(false);
    }
    // No hook pass is running at this point, so list entries can change places.
    CompactComponents();
}

void Runtime::RunStarts() {
    // Starts may create objects whose Start also runs in this step.
    for (int guard = 0; guard < 64 && !pendingStart_.empty(); ++guard) {
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (Component* c : batch) {
            // Null entries come from ForgetComponent. started_ can already be set because a
            // component disabled and enabled again before its first step is queued twice.
            if (!c || c->destroyed_ || c->started_) continue;
            if (!c->enabledCalled_) {
                // Disabled again before its first step: it starts when next enabled.
                continue;
            }
            // Set before the call, so that a Start which switches its own component off and on
            // does not queue it again.
            c->started_ = true;
            c->Start();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Runtime::OnComponentAttached(Component* c) {
    // Needs the component's gameObject_ to be set already. On an active object this runs Awake and
    // OnEnable at once; otherwise the component is just listed, and Activate runs them later.
    components_.Add(c);
    if (c->hooks_ & hooks::kUpdate) {
        // The remembered position lets ForgetComponent clear the entry without searching the list.
        c->updateSlot_ = updaters_.size();
        updaters_.push_back(c);
    }
    if (c->hooks_ & hooks::kLateUpdate) {
        c->lateUpdateSlot_ = lateUpdaters_.size();
        lateUpdaters_.push_back(c);
    }
    if (c->hooks_ & hooks::kFixedUpdate) {
        c->fixedUpdateSlot_ = fixedUpdaters_.size();
        fixedUpdaters_.push_back(c);
    }
    GameObject* go = c->gameObject();
    if (go->activeInHierarchy()) {
        c->awoken_ = true;
        c->Awake();
        // Everything is read again because Awake may have disabled the component, switched its
        // object off, or already brought about the OnEnable call.
        if (!c->destroyed_ && c->enabled_ && go->activeInHierarchy() && !c->enabledCalled_) {
            c->enabledCalled_ = true;
            c->OnEnable();
            pendingStart_.push_back(c);
        }
    }
}

// Switches on an object and then its children, so a parent's Awake and OnEnable run before those
// of the objects below it. Branches whose own activeSelf_ is false are left alone.
void Runtime::Activate(GameObject* go) {
    if (!go->activeSelf_ || go->destroyed_) return;
    // Snapshot: hooks may add components or children.
    std::vector<Component*> comps;
    comps.reserve(go->components_.size());
    for (auto& c : go->components_) comps.push_back(c.get());
    for (Component* c : comps) {
        // An earlier component's hook may have switched the object off again; the remaining
        // components then stay as they are.
        if (c->destroyed_ || !go->activeInHierarchy()) continue;
        // Awake runs once in a component's life, OnEnable on every activation. An object switched
        // on, off and on again gets one Awake and two OnEnable calls.
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (!c->destroyed_ && c->enabled_ && !c->enabledCalled_ && go->activeInHierarchy()) {
            c->enabledCalled_ = true;
            c->OnEnable();
            if (!c->started_) pendingStart_.push_back(c);
        }
    }
    std::vector<Transform*> kids = go->transform_->children_;
    for (Transform* k : kids)
        if (go->activeInHierarchy()) Activate(k->gameObject());
}

void Runtime::Deactivate(GameObject* go) {
    if (!go->activeSelf_ && go->activeInHierarchy()) return;
    std::vector<Component*> comps;
    for (auto& c : go->components_) comps.push_back(c.get());
    for (Component* c : comps) {
        // Pairs the hooks: a component that never got OnEnable gets no OnDisable either.
        if (c->enabledCalled_) {
            c->enabledCalled_ = false;
            c->OnDisable();
        }
        // Routines are ended here, not paused. Switching the object on again does not bring them
        // back.
        routines_.StopAll(c);
    }
    std::vector<Transform*> kids = go->transform_->children_;
    for (Transform* k : kids)
        if (k->gameObject()->activeSelf_) Deactivate(k->gameObject());
}

// wasActive is the object's effective state before the change, so the caller has to read it before
// touching activeSelf_ or the parent links.
void Runtime::OnActiveChanged(GameObject* go, bool wasActive) {
    const bool now = go->activeInHierarchy();
    // Changing an object below an inactive parent ends here, since its effective state stays the
    // same.
    if (now == wasActive) return;
    if (now) {
        Activate(go);
    } else {
        // The object itself is inactive now; switch off what was on below it.
        std::vector<Component*> comps;
        for (auto& c : go->components_) comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
            routines_.StopAll(c);
        }
        std::vector<Transform*> kids = go->transform_->children_;
        for (Transform* k : kids)
            if (k->gameObject()->activeSelf_) Deactivate(k->gameObject());
    }
}

// Called after enabled_ has changed. Unlike deactivating the object, disabling a component leaves
// its routines running.
void Runtime::OnEnabledChanged(Component* c) {
    GameObject* go = c->gameObject();
    // Nothing is lost by returning: enabled_ keeps the new value, and Activate reads it when the
    // object is switched on.
    if (!go->activeInHierarchy() || !c->awoken_) return;
    if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
        if (!c->started_) pendingStart_.push_back(c);
    } else if (!c->enabled_ && c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
}

// ---------------------------------------------------------------------------------------------
// Creation

GameObject* Runtime::CreateGameObject(std::string_view name, Scene* scene) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->set_name(name);
    objects_.emplace(go, std::move(owned));
    // The object joins its scene before the Transform is attached, because attachment runs hooks
    // at once only on an object that is active in a scene.
    Scene* target = scene ? scene : activeScene_;
    go->scene_ = target;
    target->AddRoot(go);
    auto t = Component::Make<Transform>();
    go->transform_ = t.get();
    go->Attach(std::move(t));
    return go;
}

// Creates an object that belongs to no scene, so attaching components to it runs no hooks. It
// stays owned by objects_ and takes part in the game once LinkChild or PlaceInScene connects it
// and it is activated.
GameObject* Runtime::CreateDetached(std::string_view name) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    go->set_name(name);
    objects_.emplace(go, std::move(owned));
    auto t = Component::Make<Transform>();
    go->transform_ = t.get();
    go->Attach(std::move(t));
    return go;
}

// Sets the two links and nothing more: no hooks run, and an earlier parent or scene is not told.
// Use Reparent for objects that are already placed.
void Runtime::LinkChild(GameObject* parent, GameObject* child) {
    child->transform_->parent_ = parent->transform_;
    parent->transform_->children_.push_back(child->transform_);
}

// Runs no hooks; ActivateScene does that once the scene is filled.
void Runtime::PlaceInScene(GameObject* root, Scene* scene) {
    root->scene_ = scene ? scene : activeScene_;
    root->scene_->AddRoot(root);
}

// Templates stay out of every scene's root list, so unloading a scene leaves them alone. The mark
// on the root also makes Instantiate consider pooling its copies.
void Runtime::MakeTemplate(GameObject* root, std::string assetPath) {
    root->isAsset_ = true;
    root->assetPath_ = std::move(assetPath);
    templates_.push_back(root);
}

// Builds the copied objects and components but leaves component fields at their defaults. It
// records each source and its copy in map, and the component pairs in pairs; CopyFields needs both
// afterwards to turn references inside the tree into references to the copies.
GameObject* Runtime::CloneTree(const GameObject* src, std::unordered_map<const Object*, Object*>& map,
                               std::vector<std::pair<const Component*, Component*>>& pairs) {
    auto owned = std::unique_ptr<GameObject>(new GameObject());
    GameObject* go = owned.get();
    objects_.emplace(go, std::move(owned));
    go->set_name(src->name());
    go->tag_ = src->tag_;
    go->layer_ = src->layer_;
    go->activeSelf_ = src->activeSelf_;
    map[src] = go;
    // Built detached (no scene): attaching runs no hooks yet.
    auto t = Component::Make<Transform>();
    go->transform_ = t.get();
    go->Attach(std::move(t));
    go->transform_->localPosition_ = src->transform_->localPosition_;
    go->transform_->localRotation_ = src->transform_->localRotation_;
    go->transform_->localScale_ = src->transform_->localScale_;
    map[src->transform_] = go->transform_;
    for (const auto& sc : src->components_) {
        // The Transform was made above, and copies do not inherit components that are already
        // destroyed.
        if (sc.get() == src->transform_ || sc->destroyed_) continue;
        const TypeInfo* info = TypeRegistry::Of(sc.get());
        // One component that cannot be created is left out and reported, and the rest of the tree
        // is still copied.
        if (!info || !info->create) {
            Debug::LogOnce(
                LogLevel::Error,
                "Instantiate: cannot copy a component of unregistered type on \"" + src->name() + "\"");
            continue;
        }
        auto copy = info->create();
        Component* raw = copy.get();
        raw->enabled_ = sc->enabled_;
        go->Attach(std::move(copy));
        map[sc.get()] = raw;
        pairs.emplace_back(sc.get(), raw);
    }
    for (Transform* child : src->transform_->children_) {
        if (child->gameObject()->destroyed_) continue;
        GameObject* c = CloneTree(child->gameObject(), map, pairs);
        c->transform_->parent_ = go->transform_;
        go->transform_->children_.push_back(c->transform_);
    }
    return go;
}

GameObject* Runtime::Instantiate(const GameObject* original, Transform* parent,
                                 bool instantiateInWorldSpace) {
    if (!original) return nullptr;
    Vector3 p = original->transform_->position();
    Quaternion r = original->transform_->rotation();
    // For a parent at (10, 0, 0) without rotation or scaling and an original with local position
    // (1, 0, 0), the copy lands at world position (11, 0, 0). With no parent, or in world space,
    // it takes the original's world pose.
    if (parent && !instantiateInWorldSpace) {
        // The copy keeps the original's local pose, now relative to the new parent.
        p = parent->TransformPoint(original->transform_->localPosition_);
        r = parent->rotation() * original->transform_->localRotation_;
    }
    return Instantiate(original, p, r, parent);
}

// Returns the copy with its fields filled in but with no scene, no parent and no hooks run; the
// caller places and activates it.
GameObject* Runtime::CloneDetached(const GameObject* original) {
    std::unordered_map<const Object*, Object*> map;
    map.reserve(32);
    std::vector<std::pair<const Component*, Component*>> pairs;
    pairs.reserve(8);
    GameObject* root = CloneTree(original, map, pairs);
    CopyFields(pairs, map);
    return root;
}

// Fields after the whole tree exists, so inner references find their copies.
void Runtime::CopyFields(const std::vector<std::pair<const Component*, Component*>>& pairs,
                         const std::unordered_map<const Object*, Object*>& map) {
    for (const auto& pair : pairs) {
        const Component* src = pair.first;
        Component* dst = pair.second;
        // Not null here, since CloneTree and RebuildCopy add pairs only for types they found in
        // the registry. The copy has the same type, so the source's members fit both.
        const TypeInfo* info = TypeRegistry::Of(src);
        info->ForEachField([&](const TypeInfo::Member& m) {
            if (m.copy) m.copy(*dst, *src, map);
        });
    }
}

GameObject* Runtime::Instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                                 Transform* parent) {
    if (!original) return nullptr;
    // Only copies of templates are reused. A shelved copy comes back in the same state as a fresh
    // one from CloneDetached, so the steps below serve both.
    GameObject* root = original->isAsset_ ? TakeShelvedCopy(original) : nullptr;
    if (!root) {
        root = CloneDetached(original);
        if (original->isAsset_ && PoolsCopiesOf(original)) {
            // The copy remembers its template and that shelf's serial, which ShelveCopy presents
            // when the copy is destroyed. PoolsCopiesOf has to come first, because the lookup
            // below relies on the shelf being there.
            root->copiedFrom_ = original;
            root->shelfSerial_ = pool_.Find(original)->serial;
        }
    }
    root->set_name(original->name() + "(Clone)");
    Scene* scene = parent ? parent->gameObject()->scene() : activeScene_;
    if (!scene) scene = activeScene_;
    // A copy is not hung below a template root; it becomes a root in the chosen scene instead.
    if (parent && parent->gameObject()->isAsset_) parent = nullptr;
    if (parent) {
        root->transform_->parent_ = parent;
        parent->children_.push_back(root->transform_);
    } else {
        root->scene_ = scene;
        scene->AddRoot(root);
    }
    // Mark the tree as placed (the scene pointer lives on the root).
    root->transform_->set_position(position);
    root->transform_->set_rotation(rotation);
    if (parent) root->scene_ = nullptr;
    // The last step: hooks find fields, parent and pose complete. An inactive copy gets its Awake
    // when it is first switched on.
    if (root->activeInHierarchy()) Activate(root);
    return root;
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Runtime::Destroy(Object* target, float delaySeconds) {
    if (!target) return;
    // The object stays alive and keeps running until the queue is worked off; this mark is what
    // Find and CancelDestroy look at.
    target->destroyScheduled_ = true;
    // Due in game time: a delay of 2 at time 5 means 7, and a negative delay counts as 0. The
    // queue holds the control block, so it can tell later whether the object has already gone.
    destroyQueue_.Schedule(target->Control(), Time::time + static_cast<double>(std::max(0.0f, delaySeconds)));
}

// Returns true only if the queue gave up an entry; the mark is cleared either way.
bool Runtime::CancelDestroy(Object* target) {
    if (!target || !target->destroyScheduled_) return false;
    const bool withdrawn = destroyQueue_.Cancel(target->Control().get());
    target->destroyScheduled_ = false;
    return withdrawn;
}

void Runtime::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        DestroyObjectNow(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        // An object cannot exist without its Transform, so destroying that takes the whole object
        // and its children.
        if (dynamic_cast<Transform*>(c)) {
            DestroyObjectNow(c->gameObject());
        } else {
            DestroyComponentNow(c);
        }
    }
}

void Runtime::RunDestructions(bool all) {
    std::vector<std::shared_ptr<ObjectControl>> due;
    // OnDestroy may schedule more objects that are due at once, so the queue is asked again until
    // it has none. After 64 rounds the rest wait for a later call.
    for (int guard = 0; guard < 64; ++guard) {
        if (!destroyQueue_.TakeDue(Time::time + Time::kEpsilon, all, due)) return;
        // An earlier target in the batch may have taken this one with it, as a parent does its
        // child; its control block then has no object.
        for (auto& target : due)
            if (target->object) DestroyImmediate(target->object);
    }
}

namespace {
// Removes one element, searching from the back: what goes is usually what came last.
template <typename T>
void EraseOne(std::vector<T*>& list, const T* item) {
    auto it = std::find(list.rbegin(), list.rend(), item);
    // A reverse iterator's base lies one element further on. In {A, B, C} with B found,
    // std::next(it) stands on A and its base is B, the element to erase.
    if (it != list.rend()) list.erase(std::next(it).base());
}
}  // namespace

// Lists parents before their children. DestroyObjectNow depends on this order when it frees the
// tree from the back.
void Runtime::CollectSubtree(GameObject* go, std::vector<GameObject*>& out) const {
    out.push_back(go);
    for (Transform* k : go->transform_->children_) CollectSubtree(k->gameObject(), out);
}

void Runtime::DestroyComponentNow(Component* c) {
    if (c->destroyed_) return;
    GameObject* go = c->gameObject();
    if (c->enabledCalled_) {
        c->enabledCalled_ = false;
        c->OnDisable();
    }
    // A component on an object that was never active got no Awake, so it gets no OnDestroy.
    if (c->awoken_) c->OnDestroy();
    c->destroyed_ = true;
    // Comes after the hooks, so routines they started are stopped as well, and before the
    // component is freed, so no list is left pointing at it.
    routines_.StopAll(c);
    invokes_.Cancel(c);
    ForgetComponent(c);
    auto& list = go->components_;
    auto it = std::find_if(list.begin(), list.end(),
                           [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    if (it != list.end()) list.erase(it);
}

void Runtime::DestroyObjectNow(GameObject* go) {
    if (!go || go->destroyed_) return;
    std::vector<GameObject*> tree;
    CollectSubtree(go, tree);
    // The whole tree is marked before any hook runs. A hook that destroys an object of this tree
    // again then returns at the first check.
    for (GameObject* g : tree) g->destroyed_ = true;
    // Everything is switched off first, then told it is going.
    for (GameObject* g : tree)
        for (auto& c : g->components_)
            if (c->enabledCalled_) {
                c->enabledCalled_ = false;
                c->OnDisable();
            }
    for (GameObject* g : tree) {
        for (auto& c : g->components_) {
            if (c->awoken_ && !c->destroyed_) c->OnDestroy();
            c->destroyed_ = true;
            routines_.StopAll(c.get());
            invokes_.Cancel(c.get());
            ForgetComponent(c.get());
        }
        // Systems hear of an object after its component hooks, while it is still allocated and
        // linked to its parent.
        for (FrameSystem* s : systems_) s->OnObjectDestroyed(g);
    }
    // Detach the root from its parent or scene.
    if (Transform* parent = go->transform_->parent_) {
        EraseOne(parent->children_, go->transform_);
        go->transform_->parent_ = nullptr;
    } else if (go->scene_) {
        go->scene_->RemoveRoot(go);
    }
    if (go->isAsset_) {
        templates_.erase(std::remove(templates_.begin(), templates_.end(), go), templates_.end());
        // Must happen while the template still exists, because FreeShelvedCopy reads the types and
        // layout of the emptied copies from it.
        for (GameObject* copy : pool_.Drop(go)) FreeShelvedCopy(copy, go);
    }
    // A shelved copy keeps its memory and its place in objects_, so nothing is freed.
    if (go->copiedFrom_ && ShelveCopy(go, tree)) return;
    // Free deepest first.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) objects_.erase(*it);
}

// ---------------------------------------------------------------------------------------------
// Pooling

bool Runtime::PoolsCopiesOf(const GameObject* templ) {
    ObjectPool& pool = pool_;
    // The verdict is reached once per template and then kept; later changes to the template do not
    // reopen the question.
    if (const ObjectPool::Shelf* shelf = pool.Find(templ)) return shelf->pooled;
    // Pooled when the root carries a pooled type and every component of the tree can be made again.
    bool rootPooled = false;
    for (const auto& c : templ->components_) {
        const TypeInfo* info = TypeRegistry::Of(c.get());
        if (info && info->pooled) rootPooled = true;
    }
    bool rebuildable = rootPooled;
    std::vector<GameObject*> tree;
    // The cast is needed because CollectSubtree takes a mutable object; the tree is only read
    // here. If the root has no pooled type, the list stays empty and the loops below do nothing.
    if (rebuildable) CollectSubtree(const_cast<GameObject*>(templ), tree);
    for (const GameObject* g : tree) {
        for (const auto& c : g->components_) {
            if (c.get() == g->transform_) continue;
            const TypeInfo* info = TypeRegistry::Of(c.get());
            // CloneTree would leave such a component out, and the copy's component positions would
            // no longer match the template's. RebuildCopy pairs the two by index and needs them
            // equal.
            if (c->destroyed_ || !info || !info->create) rebuildable = false;
        }
        for (const Transform* k : g->transform_->children_)
            if (k->gameObject()->destroyed_) rebuildable = false;
    }
    return pool.Judge(templ, rebuildable).pooled;
}

namespace {
// Where the storage of `c`, a component destroyed in place, begins: the same distance from its
// Component part as in `like`, a live component of the same type.
void* StorageOf(Component* c, const Component* like) {
    // Casting to const void* gives the start of the complete object. If the Component part lies 16
    // bytes in, the offset is -16, and c minus 16 is the start of its storage. The destroyed
    // component cannot be asked itself, since dynamic_cast needs a living object.
    const std::ptrdiff_t offset =
        static_cast<const char*>(dynamic_cast<const void*>(like)) - reinterpret_cast<const char*>(like);
    return reinterpret_cast<char*>(c) + offset;
}

// Whether a copy still has its template's shape: the same component types in the same order on
// each object and the same number of children, all the way down.
bool SameShape(const GameObject* copy, const GameObject* src) {
    const auto& cc = copy->components();
    const auto& sc = src->components();
    // The Transform has to be in slot 0 on the copy; the loops over rebuilt components start at 1
    // because of it.
    if (cc.size() != sc.size() || cc.empty() || cc[0].get() != copy->transform()) return false;
    for (size_t i = 1; i < cc.size(); ++i) {
        const Component& a = *cc[i];
        const Component& b = *sc[i];
        // Compares the actual types. A copy that gained, lost or reordered components or children
        // during play fails these tests and is freed instead of shelved.
        if (typeid(a) != typeid(b)) return false;
    }
    const auto& ck = copy->transform()->children();
    const auto& sk = src->transform()->children();
    if (ck.size() != sk.size()) return false;
    for (size_t i = 0; i < ck.size(); ++i)
        if (!SameShape(ck[i]->gameObject(), sk[i]->gameObject())) return false;
    return true;
}
}  // namespace

// Called at the end of DestroyObjectNow, once every hook has run and the root has left its scene.
bool Runtime::ShelveCopy(GameObject* root, const std::vector<GameObject*>& tree) {
    if (shuttingDown_) return false;
    ObjectPool::Shelf* shelf = pool_.Accepting(root->copiedFrom_, root->shelfSerial_);
    // The shape test follows the template pointer, so it comes after the shelf was looked up by
    // template and serial together.
    if (!shelf || !SameShape(root, root->copiedFrom_)) return false;
    for (GameObject* g : tree) {
        g->Orphan();
        g->scene_ = nullptr;
        for (auto& c : g->components_) {
            if (c.get() == g->transform_) {
                c->Orphan();
            } else if (TypeRegistry::Of(c.get())->rebuild) {
                // The unique_ptr still holds this address although the object has ended. Until
                // RebuildCopy or FreeShelvedCopy constructs it anew, it must be neither used nor
                // deleted, or its destructor would run twice.
                c->~Component();  // its storage waits for RebuildCopy
            } else {
                // Leaves a null slot and not a shorter list, so the indexes still match the
                // template and RebuildCopy can see which components to create.
                c.reset();  // made again by RebuildCopy
            }
        }
    }
    shelf->copies.push_back(root);
    return true;
}

// Returns the copy shelved last, refilled and detached like a result of CloneDetached, or null
// when the template has no shelf or an empty one.
GameObject* Runtime::TakeShelvedCopy(const GameObject* templ) {
    ObjectPool::Shelf* shelf = pool_.Find(templ);
    if (!shelf || shelf->copies.empty()) return nullptr;
    GameObject* root = shelf->copies.back();
    shelf->copies.pop_back();
    std::unordered_map<const Object*, Object*> map;
    map.reserve(32);
    std::vector<std::pair<const Component*, Component*>> pairs;
    pairs.reserve(8);
    RebuildCopy(root, templ, map, pairs);
    CopyFields(pairs, map);
    return root;
}

// CloneTree over an emptied copy: the same steps in the same order (instance ids, attachment,
// hook lists), without allocating.
void Runtime::RebuildCopy(GameObject* go, const GameObject* src,
                          std::unordered_map<const Object*, Object*>& map,
                          std::vector<std::pair<const Component*, Component*>>& pairs) {
    go->Renew();
    go->set_name(src->name());
    go->tag_ = src->tag_;
    go->layer_ = src->layer_;
    go->activeSelf_ = src->activeSelf_;
    go->destroyed_ = false;
    // Having no scene keeps OnComponentAttached from running Awake before the fields are copied.
    go->scene_ = nullptr;
    map[src] = go;
    Transform* t = go->transform_;
    t->Renew();
    // The Transform was never destroyed while shelved, so its lifecycle flags are put back by
    // hand. The other components get theirs from being constructed again.
    t->enabled_ = true;
    t->awoken_ = false;
    t->started_ = false;
    t->enabledCalled_ = false;
    t->destroyed_ = false;
    // ForgetComponent took the Transform out of the component index when the copy was destroyed,
    // so it has to be entered again.
    OnComponentAttached(t);
    t->localPosition_ = src->transform_->localPosition_;
    t->localRotation_ = src->transform_->localRotation_;
    t->localScale_ = src->transform_->localScale_;
    map[src->transform_] = t;
    for (size_t i = 1; i < src->components_.size(); ++i) {
        const Component* sc = src->components_[i].get();
        const TypeInfo* info = TypeRegistry::Of(sc);
        Component* c = go->components_[i].get();
        // A pointer left in the slot means storage that waits for a new object; null means the
        // component was freed and has to be created.
        if (c) {
            info->rebuild(StorageOf(c, sc));
        } else {
            go->components_[i] = info->create();
            c = go->components_[i].get();
        }
        // Set before OnComponentAttached, which asks the component for its object.
        c->gameObject_ = go;
        c->enabled_ = sc->enabled_;
        OnComponentAttached(c);
        map[sc] = c;
        pairs.emplace_back(sc, c);
    }
    // The child links survived shelving, because DestroyObjectNow detaches only the root. Copy and
    // template can therefore be walked index by index.
    const auto& kids = go->transform_->children_;
    for (size_t i = 0; i < kids.size(); ++i)
        RebuildCopy(kids[i]->gameObject(), src->transform_->children_[i]->gameObject(), map, pairs);
}

// An emptied copy whose shelf is going: components destroyed in place are rebuilt (unattached) so
// they can be freed.
void Runtime::FreeShelvedCopy(GameObject* root, const GameObject* templ) {
    std::vector<GameObject*> tree;
    std::vector<const GameObject*> sources;
    // Walks the copy and its template in step, so tree[k] and sources[k] correspond. The lambda
    // receives itself as an argument because it cannot name itself to recurse.
    auto walk = [&](auto&& self, GameObject* g, const GameObject* s) -> void {
        tree.push_back(g);
        sources.push_back(s);
        for (size_t i = 0; i < g->transform_->children_.size(); ++i)
            self(self, g->transform_->children_[i]->gameObject(), s->transform_->children_[i]->gameObject());
    };
    walk(walk, root, templ);
    for (size_t k = 0; k < tree.size(); ++k)
        for (size_t i = 1; i < sources[k]->components_.size(); ++i) {
            Component* c = tree[k]->components_[i].get();
            if (!c) continue;
            const Component* like = sources[k]->components_[i].get();
            // Freeing the object deletes its components, and that needs living ones in storage
            // whose previous occupant has already been destroyed.
            TypeRegistry::Of(like)->rebuild(StorageOf(c, like));
            c->gameObject_ = tree[k];
            c->destroyed_ = true;
        }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) objects_.erase(*it);
}

namespace {
// Clears a component's entry in one of the hook lists, found through the slot it recorded.
void ClearSlot(std::vector<Component*>& list, size_t slot, const Component* c) {
    // The entry is nulled and not erased because RunHook may be walking this list by index. The
    // comparison protects another component's entry if the recorded slot no longer belongs to c.
    if (slot < list.size() && list[slot] == c) list[slot] = nullptr;
}
}  // namespace

// Has to run before the component's memory goes; afterwards neither the index, the hook lists nor
// the start queue refers to it.
void Runtime::ForgetComponent(Component* c) {
    components_.Forget(c);
    if (c->hooks_ & hooks::kUpdate) ClearSlot(updaters_, c->updateSlot_, c);
    if (c->hooks_ & hooks::kLateUpdate) ClearSlot(lateUpdaters_, c->lateUpdateSlot_, c);
    if (c->hooks_ & hooks::kFixedUpdate) ClearSlot(fixedUpdaters_, c->fixedUpdateSlot_, c);
    if (!pendingStart_.empty())
        std::replace(pendingStart_.begin(), pendingStart_.end(), c, static_cast<Component*>(nullptr));
}

void Runtime::CompactComponents() {
    // Without gaps in the component index there is nothing to close in the other lists either.
    if (!components_.Compact()) return;
    // The slot member is handed over because entries move: in {A, null, C}, C goes from slot 2 to
    // 1, and with the old number ClearSlot would miss it.
    ComponentIndex::CloseGaps(updaters_, &Component::updateSlot_);
    ComponentIndex::CloseGaps(lateUpdaters_, &Component::lateUpdateSlot_);
    ComponentIndex::CloseGaps(fixedUpdaters_, &Component::fixedUpdateSlot_);
    std::erase(pendingStart_, nullptr);
}

void Runtime::DontDestroyOnLoad(GameObject* go) {
    if (!go) return;
    // Scenes list roots only, so the whole tree moves even when a child was passed in. The root
    // must already belong to a scene.
    GameObject* root = go->transform_->root()->gameObject();
    Scene* target = PersistentScene();
    if (root->scene_ == target) return;
    root->scene_->RemoveRoot(root);
    root->scene_ = target;
    target->AddRoot(root);
}

// ---------------------------------------------------------------------------------------------
// Hierarchy

void Runtime::Reparent(GameObject* child, GameObject* newParent) {
    // Both values are read before the links change: OnActiveChanged needs the old state, and a
    // child knows its scene only through its parents. Local pose values are not adjusted here.
    // newParent must not lie below child, as that would close a loop.
    const bool was = child->activeInHierarchy();
    Scene* scene = child->scene();
    Transform* t = child->transform_;
    if (t->parent_) {
        auto& kids = t->parent_->children_;
        kids.erase(std::remove(kids.begin(), kids.end(), t), kids.end());
    } else if (child->scene_) {
        child->scene_->RemoveRoot(child);
    }
    // Only roots carry a scene pointer; it is set again below if the object becomes one.
    child->scene_ = nullptr;
    if (newParent) {
        t->parent_ = newParent->transform_;
        newParent->transform_->children_.push_back(t);
    } else {
        t->parent_ = nullptr;
        // A child taken off its parent stays in the scene it was in and falls back to the active
        // scene if it had none.
        Scene* target = scene ? scene : activeScene_;
        child->scene_ = target;
        target->AddRoot(child);
    }
    OnActiveChanged(child, was);
}

int Runtime::RootIndexOf(const GameObject* go) const {
    // Children and detached objects have no place among the roots and report 0.
    if (!go->scene_) return 0;
    return std::max(go->scene_->IndexOf(go), 0);
}

void Runtime::SetRootIndex(GameObject* go, int index) {
    if (!go->scene_) return;
    // Removed first, so the index counts positions without the object: moving A to 2 in {A, B, C}
    // gives {B, C, A}.
    go->scene_->RemoveRoot(go);
    go->scene_->InsertRoot(go, index);
}

// ---------------------------------------------------------------------------------------------
// Searches

namespace {
GameObject* FindInTree(GameObject* go, std::string_view name) {
    if (go->name() == name && go->activeInHierarchy()) return go;
    // Nothing below an inactive object can be active, so the whole branch is skipped.
    if (!go->activeSelf()) return nullptr;
    for (Transform* k : go->transform()->children())
        if (GameObject* f = FindInTree(k->gameObject(), name)) return f;
    return nullptr;
}
}  // namespace

// Takes three forms: "/Root/Child" starts at a root, "Object/Child" starts at any object, and a
// bare name matches any active object. The persistent scene is searched last, so an object in a
// loaded scene wins over one of the same name there.
GameObject* Runtime::Find(std::string_view pathOrName) const {
    std::vector<Scene*> scenes = LoadedScenes();
    if (persistentScene_) scenes.push_back(persistentScene_);
    if (!pathOrName.empty() && pathOrName.front() == '/') {
        std::string_view rest = pathOrName.substr(1);
        // For "/Level/Door/Knob", rest is "Level/Door/Knob" and slash is 5: the root must be named
        // "Level", and "Door/Knob" is looked up below it. For "/Level" there is no slash and the
        // root itself is the result, active or not.
        size_t slash = rest.find('/');
        std::string_view rootName = rest.substr(0, slash);
        for (Scene* s : scenes) {
            for (GameObject* r : s->Roots()) {
                if (r->name() != rootName || r->IsDestroyScheduled()) continue;
                if (slash == std::string_view::npos) return r;
                if (Transform* t = r->transform_->Find(rest.substr(slash + 1))) return t->gameObject();
            }
        }
        return nullptr;
    }
    if (pathOrName.find('/') != std::string_view::npos) {
        // A relative path: first root or descendant whose subpath matches.
        for (GameObject* go : AllObjects(false)) {
            size_t slash = pathOrName.find('/');
            if (go->name() != pathOrName.substr(0, slash)) continue;
            if (Transform* t = go->transform_->Find(pathOrName.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }
    for (Scene* s : scenes)
        for (GameObject* r : s->Roots())
            if (GameObject* f = FindInTree(r, pathOrName)) return f;
    return nullptr;
}

Object* Runtime::ResolvePath(std::string_view path) const {
    std::string_view objectPart = path;
    std::string_view typePart;
    // Splits at the last colon, so "/Level/Door:Transform" asks for that component on Door.
    // Without a colon, or with nothing after it, the result is the object itself; an unknown type
    // gives null.
    if (size_t colon = path.rfind(':'); colon != std::string_view::npos) {
        objectPart = path.substr(0, colon);
        typePart = path.substr(colon + 1);
    }
    GameObject* go = Find(objectPart);
    if (!go) return nullptr;
    if (typePart.empty()) return go;
    const TypeInfo* type = TypeRegistry::Find(typePart);
    if (!type) return nullptr;
    for (auto& c : go->components_)
        if (!c->destroyed_ && type->isInstance(c.get())) return c.get();
    return nullptr;
}

void Runtime::ForEachComponent(const std::function<void(Component*)>& fn, bool includeInactive) const {
    const std::vector<Component*>& all = components_.all();
    // Goes by index and reads the size anew each time, because fn may attach components and make
    // the vector grow. Those are visited in the same loop.
    for (size_t i = 0; i < all.size(); ++i) {
        Component* c = all[i];
        // Null entries are destroyed components whose gaps have not been closed yet.
        if (!c || c->IsTemplateOwned()) continue;
        if (!includeInactive && !c->gameObject()->activeInHierarchy()) continue;
        fn(c);
    }
}

std::vector<GameObject*> Runtime::AllObjects(bool includeInactive) const {
    std::vector<GameObject*> out;
    std::vector<Scene*> scenes = LoadedScenes();
    if (persistentScene_) scenes.push_back(persistentScene_);
    std::function<void(GameObject*)> walk = [&](GameObject* go) {
        // Testing activeSelf is enough because the walk comes down from the roots and stops at the
        // first inactive object.
        if (!includeInactive && !go->activeSelf()) return;
        out.push_back(go);
        for (Transform* k : go->transform()->children()) walk(k->gameObject());
    };
    for (Scene* s : scenes)
        for (GameObject* r : s->Roots()) walk(r);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Scenes

Scene* Runtime::CreateScene(std::string_view name, int buildIndex, std::string_view path) {
    auto s = std::make_unique<Scene>();
    s->name = std::string(name);
    s->buildIndex = buildIndex;
    s->path = std::string(path);
    // The pointer stays valid while scenes_ grows, since the vector holds unique_ptrs. The new
    // scene does not become the active one by itself.
    Scene* raw = s.get();
    scenes_.push_back(std::move(s));
    return raw;
}

void Runtime::SetActiveScene(Scene* s) {
    // The persistent scene is refused, so that new objects do not land there by default and
    // outlive scene changes.
    if (s && !s->isPersistent) activeScene_ = s;
}

std::vector<Scene*> Runtime::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (!s->isPersistent && s->isLoaded) out.push_back(s.get());
    return out;
}

Scene* Runtime::PersistentScene() {
    if (!persistentScene_) {
        persistentScene_ = CreateScene("DontDestroyOnLoad");
        // This flag keeps the scene out of LoadedScenes and from being picked as the next active
        // scene.
        persistentScene_->isPersistent = true;
    }
    return persistentScene_;
}

void Runtime::UnloadSceneNow(Scene* scene) {
    if (!scene) return;
    // A copy, because DestroyObjectNow removes each root from the scene's own list.
    std::vector<GameObject*> roots = scene->Roots();
    for (GameObject* r : roots) DestroyObjectNow(r);
    scene->ClearRoots();
    scene->isLoaded = false;
    for (FrameSystem* s : systems_) s->OnSceneUnloaded(scene);
    if (scene == persistentScene_) persistentScene_ = nullptr;
    auto it =
        std::find_if(scenes_.begin(), scenes_.end(), [scene](const auto& p) { return p.get() == scene; });
    // Keeps the scene alive to the end of the function, as its address is still compared below
    // after it has left scenes_.
    std::unique_ptr<Scene> keep;
    if (it != scenes_.end()) {
        keep = std::move(*it);
        scenes_.erase(it);
    }
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        // The first remaining ordinary scene takes over. If there is none, an empty one is
        // created, so that activeScene_ is null only during shutdown.
        for (const auto& s : scenes_)
            if (!s->isPersistent) {
                activeScene_ = s.get();
                break;
            }
        if (!activeScene_ && !shuttingDown_) activeScene_ = CreateScene("Untitled");
    }
    CompactComponents();
}

void Runtime::ActivateScene(Scene* scene) {
    // Meant for scenes filled through PlaceInScene. Calling it twice is harmless, because the
    // flags on each component keep Awake and OnEnable from repeating.
    std::vector<GameObject*> roots = scene->Roots();
    for (GameObject* r : roots)
        if (r->activeInHierarchy()) Activate(r);
}

// The place for work such as unloading a scene: that compacts the hook lists, which would shift
// entries under a running hook pass. Jobs run between passes.
void Runtime::AtEndOfFrame(std::function<void()> fn) {
    endOfFrame_.push_back(std::move(fn));
}

// ---------------------------------------------------------------------------------------------
// Systems

void Runtime::AddSystem(FrameSystem* system) {
    // Adding a system twice has no effect, so it is not stepped twice per frame.
    if (std::find(systems_.begin(), systems_.end(), system) != systems_.end()) return;
    auto at =
        std::upper_bound(systems_.begin(), systems_.end(), system,
                         [](const FrameSystem* a, const FrameSystem* b) { return a->Order() < b->Order(); });
    systems_.insert(at, system);
}

void Runtime::RemoveSystem(FrameSystem* system) {
    // Takes the system out of the frame but does not free it; an adopted one stays in
    // ownedSystems_ until the runtime ends.
    std::erase(systems_, system);
}

void Runtime::AdoptSystem(std::unique_ptr<FrameSystem> system) {
    // Registered first, while the unique_ptr still holds the system.
    AddSystem(system.get());
    ownedSystems_.push_back(std::move(system));
}

// ---------------------------------------------------------------------------------------------

void Destroy(Object* target, float delaySeconds) {
    Runtime::Current().Destroy(target, delaySeconds);
}

void DontDestroyOnLoad(Object* target) {
    // A component stands for its object here, and anything that is neither, including null, is
    // ignored.
    if (auto* go = dynamic_cast<GameObject*>(target)) {
        Runtime::Current().DontDestroyOnLoad(go);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        Runtime::Current().DontDestroyOnLoad(c->gameObject());
    }
}

}  // namespace velkor
