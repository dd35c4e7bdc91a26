/*
 * Carries the loaded objects through their lives: waking, enabling, starting, per-frame calls,
 * disabling and deferred destruction. Tick fixes the order of a frame, and each stage picks its
 * components from order_, testing their flags just before each call. Destroying only queues;
 * FlushDestroyed later calls the hooks, unlinks and frees. Component callbacks go through Guard,
 * so one that throws is logged and the walk goes on. Scene loading and instantiating pass straight
 * to loader_, routines to routines_.
 */
#include "engine/core/World.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"

namespace engine {

// loader_ is declared before scenes_ and order_, so it is built while those do not exist yet: its
// constructor may keep the reference to this world but must not use them. The persistent scene is
// added first, takes handle 1 and heads scenes_; "Untitled" takes handle 2 and becomes the active
// one.
World::World(std::unique_ptr<Clock> clock)
    : clock_(std::move(clock)), loader_(std::make_unique<SceneLoader>(*this)) {
    if (current_) Log::Error("[World] a second world was created; the first is replaced");
    current_ = this;
    Time::Reset();
    auto p = std::make_unique<Scene>("DontDestroyOnLoad");
    p->persistent_ = true;
    p->loaded_ = true;
    p->handle_ = nextSceneHandle_++;
    persistent_ = AddScene(std::move(p));
    active_ = CreateScene("Untitled");
}

World::~World() {
    routines_.Clear();
    // Destroy hooks may create new roots, so passes repeat until one finds no root left to
    // destroy. If an OnDestroy spawns one object, pass 0 takes the original roots, pass 1 the
    // spawned one, and pass 2 finds none and stops. The cap of 8 ends a chain of hooks that keeps
    // spawning.
    for (int pass = 0; pass < 8; pass++) {
        bool any = false;
        for (auto& s : scenes_)
            for (auto& r : s->roots_)
                if (!r->destroyed_) {
                    Object::Destroy(r.get());
                    any = true;
                }
        FlushDestroyed();
        if (!any) break;
    }
    // The hooks run above may have started routines after the first Clear.
    routines_.Clear();
    // The lists hold raw component pointers, so they are emptied before scenes_ frees the
    // components.
    order_.Clear();
    scenes_.clear();
    Resources::ClearCache();
    Time::Reset();
    // A world created later has already replaced current_, and destroying this one must not unset
    // that.
    if (current_ == this) current_ = nullptr;
}

void World::LogException(Component* c, const char* what, const char* message) {
    Log::Error(std::string("[Engine] exception in ") + (c ? c->DebugName() : std::string("?")) + "." + what +
               ": " + message);
}

Scene* World::CreateScene(std::string name) {
    auto s = std::make_unique<Scene>(std::move(name));
    s->loaded_ = true;
    s->handle_ = nextSceneHandle_++;
    return AddScene(std::move(s));
}

// The scene may arrive with roots already built, so each is entered into the walk here, after the
// scene is in scenes_ and knows its world. The push_back can move the vector's storage: never call
// this from inside a loop over scenes_. Scene pointers stay valid, as the scenes themselves do not
// move.
Scene* World::AddScene(std::unique_ptr<Scene> s) {
    Scene* p = s.get();
    scenes_.push_back(std::move(s));
    p->world_ = this;
    for (auto& r : p->roots_) order_.Enter(r.get());
    return p;
}

// A null, unloaded or unloading scene is ignored without a log, and the previous active scene
// stays.
void World::SetActiveScene(Scene* s) {
    if (s && s->loaded_ && !s->unloading_) active_ = s;
}

// With duplicate names the earliest in load order wins. A scene on its way out is skipped, so a
// fresh load under the same name is found instead.
Scene* World::GetSceneByName(std::string_view name) const {
    for (auto& s : scenes_)
        if (s->name_ == name && !s->unloading_) return s.get();
    return nullptr;
}

// Building, loading, unloading and instantiating are the SceneLoader's.
std::string World::ScenePath(std::string_view name) { return SceneLoader::ScenePath(name); }

Scene* World::LoadScene(std::string_view name, LoadMode mode) { return loader_->Load(name, mode); }

Scene* World::LoadSceneFromText(const std::string& text, std::string name, LoadMode mode) {
    return loader_->LoadFromText(text, std::move(name), mode);
}

std::shared_ptr<SceneLoadOperation> World::LoadSceneAsync(std::string name, LoadMode mode) {
    return loader_->LoadAsync(std::move(name), mode);
}

std::shared_ptr<AsyncOperation> World::UnloadSceneAsync(Scene* s) { return loader_->UnloadAsync(s); }

Object* World::InstantiateJson(const Json& desc, const std::string& fileName, Transform* parent) {
    return loader_->InstantiateJson(desc, fileName, parent);
}

Object* World::Instantiate(const Template& t, Transform* parent) {
    return loader_->Instantiate(t, parent, std::nullopt);
}

Object* World::Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
    return loader_->Instantiate(t, parent, SceneLoader::Pose{position, rotation});
}

Object* World::Instantiate(const Object& original, Transform* parent) {
    return loader_->Instantiate(original, parent, std::nullopt);
}

Object* World::Instantiate(const Object& original, Vec3 position, Quat rotation, Transform* parent) {
    return loader_->Instantiate(original, parent, SceneLoader::Pose{position, rotation});
}

RoutineHandle World::StartRoutine(Routine r, Component* host) { return routines_.Start(std::move(r), host); }

void World::StopRoutine(const RoutineHandle& h) { routines_.Stop(h); }

void World::StopRoutinesOf(const Component* host) { routines_.StopAllOf(host); }

namespace {
std::vector<Object*> ChildSnapshot(const Object* o) {
    std::vector<Object*> out;
    out.reserve(o->children().size());
    for (auto& c : o->children()) out.push_back(c.get());
    return out;
}
}  // namespace

void World::AwakeAndEnable(Component* c) {
    Object* o = c->owner_;
    // Both flags are set before their calls, which makes re-entry harmless. If Awake enables its
    // own component, the nested call skips Awake, runs OnEnable and sets enableCalled_, and the
    // outer call then finds nothing left to do. An Awake that throws still counts as done and is
    // not retried.
    if (!c->awoken_) {
        c->awoken_ = true;
        order_.Awoken(c);
        Guard(c, "Awake", [&] { c->Awake(); });
    }
    if (c->enabled_ && !c->enableCalled_ && !c->destroyed_ && o->activeInHierarchy()) {
        c->enableCalled_ = true;
        Guard(c, "OnEnable", [&] { c->OnEnable(); });
    }
}

void World::AwakeTree(Object* o) {
    if (o->destroyed_ || !o->activeInHierarchy()) return;
    // Indexed, with the size read anew each time, because an Awake may add components and
    // reallocate the vector. One already woken on being attached passes through again without
    // effect, thanks to its flags.
    for (size_t i = 0; i < o->components_.size(); i++) {
        Component* c = o->components_[i].get();
        if (c->destroyed_ || o->destroyed_ || !o->activeInHierarchy()) continue;
        AwakeAndEnable(c);
    }
    // A snapshot: a child may move itself elsewhere in its Awake (persistent singletons do).
    for (Object* ch : ChildSnapshot(o)) AwakeTree(ch);
}

// A component on an inactive object stays unawoken here; AwakeTree reaches it when the object
// becomes active.
void World::OnComponentAttached(Component* c) {
    Object* o = c->owner_;
    if (!o->scene_ || o->destroyed_ || !o->activeInHierarchy()) return;
    AwakeAndEnable(c);
}

// What counts is the change in activeInHierarchy, not in the object's own flag. Activating a child
// under an inactive parent gives was = false and now = false: only the flag is stored, and the
// child wakes when the parent's activation walks down to it.
void World::SetActiveInternal(Object* o, bool active) {
    bool was = o->activeInHierarchy();
    o->active_ = active;
    o->RefreshActiveInHierarchy();
    bool now = o->activeInHierarchy();
    if (was != now) ApplyActiveChange(o, now);
}

void World::ApplyActiveChange(Object* o, bool nowActive) {
    if (nowActive)
        AwakeTree(o);
    else
        DeactivateTree(o);
}

void World::DeactivateTree(Object* o) {
    for (size_t i = 0; i < o->components_.size(); i++) {
        Component* c = o->components_[i].get();
        // Routines stop for each component here, enabled or not. Disabling a single component
        // through SetEnabledInternal stops none.
        StopRoutinesOf(c);
        if (c->enableCalled_ && !c->destroyed_) {
            c->enableCalled_ = false;
            Guard(c, "OnDisable", [&] { c->OnDisable(); });
        }
    }
    for (size_t i = 0; i < o->children_.size(); i++) {
        Object* ch = o->children_[i].get();
        // A child switched off by itself was already inactive before this change, so its branch
        // has nothing to disable.
        if (ch->active_) DeactivateTree(ch);
    }
}

// The flag is stored even when the object is inactive or outside a scene, and AwakeAndEnable reads
// it once the object is active. OnDisable runs only if OnEnable was called before, which keeps the
// two paired.
void World::SetEnabledInternal(Component* c, bool e) {
    c->enabled_ = e;
    Object* o = c->owner_;
    if (!o || !o->scene_ || !o->activeInHierarchy() || o->destroyed_) return;
    if (e) {
        AwakeAndEnable(c);
    } else if (c->enableCalled_) {
        c->enableCalled_ = false;
        Guard(c, "OnDisable", [&] { c->OnDisable(); });
    }
}

void World::QueueDestroy(Object* o) { destroyObjects_.push_back(o); }

void World::QueueDestroy(Component* c) { destroyComponents_.push_back(c); }

namespace {
void CallDestroyHooks(Object* o) {
    for (size_t i = 0; i < o->components().size(); i++) {
        Component* c = o->components()[i].get();
        if (c->enableCalled()) World::Guard(c, "OnDisable", [&] { c->OnDisable(); });
        if (c->awoken()) World::Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
    }
    for (size_t i = 0; i < o->children().size(); i++) CallDestroyHooks(o->children()[i].get());
}
}  // namespace

void World::FlushDestroyed() {
    // Hooks may queue further destruction, so rounds go on until both queues are empty. After 64
    // rounds the remainder stays queued for the next flush.
    for (int guard = 0; guard < 64 && (!destroyObjects_.empty() || !destroyComponents_.empty()); guard++) {
        // The queues are moved out because hooks push to the members while this round runs. The
        // clear calls matter: a moved-from vector is valid, but its contents are unspecified.
        auto objs = std::move(destroyObjects_);
        auto comps = std::move(destroyComponents_);
        destroyObjects_.clear();
        destroyComponents_.clear();
        // Decide what to free before freeing anything: an object whose ancestor is
        // also going is freed with it.
        std::vector<Object*> tops;
        // If A and its child B are both queued, B finds A destroyed above it and is left out;
        // freeing A frees B. The search in tops drops an object queued twice.
        for (Object* o : objs) {
            bool covered = false;
            for (Object* p = o->parent_; p; p = p->parent_)
                if (p->destroyed_) covered = true;
            if (!covered && std::find(tops.begin(), tops.end(), o) == tops.end()) tops.push_back(o);
        }
        std::vector<Component*> lone;
        // A component whose owner is also going gets its hooks from CallDestroyHooks; listing it
        // here too would call them twice.
        for (Component* c : comps)
            if (!c->owner_->destroyed_ && std::find(lone.begin(), lone.end(), c) == lone.end())
                lone.push_back(c);
        for (Component* c : lone) {
            if (c->enableCalled_) Guard(c, "OnDisable", [&] { c->OnDisable(); });
            c->enableCalled_ = false;
            if (c->awoken_) Guard(c, "OnDestroy", [&] { c->OnDestroy(); });
        }
        for (Object* o : tops) CallDestroyHooks(o);
        // Unlinked first, freed once the walk has let go of them.
        std::vector<std::unique_ptr<Component>> freedComponents;
        std::vector<std::unique_ptr<Object>> freedObjects;
        for (Component* c : lone) freedComponents.push_back(c->owner_->RemoveComponentNow(c));
        std::vector<Object*> roots;
        for (Object* o : tops) {
            if (o->parent_)
                freedObjects.push_back(o->parent_->DetachChild(o));
            else if (o->scene_)
                roots.push_back(o);
        }
        // Roots go from their scenes in one pass each: a scene of many spawned items would
        // otherwise be searched and shifted once for every item.
        for (Object* o : roots)
            if (o->inWorld_) order_.Leave(o);
        // Sorted by address only for the binary_search below; this has nothing to do with walk
        // order.
        std::sort(roots.begin(), roots.end());
        for (auto& sc : scenes_) {
            if (std::none_of(roots.begin(), roots.end(), [&](Object* o) { return o->scene_ == sc.get(); }))
                continue;
            auto& list = sc->roots_;
            // Closes the gaps in place and keeps the order of the remaining roots. With A, B, C, D
            // and B going: A stays, B moves to freedObjects, C goes to slot 1, D to slot 2, and
            // the resize to 3 cuts off the emptied last slot.
            size_t kept = 0;
            for (size_t i = 0; i < list.size(); i++) {
                if (std::binary_search(roots.begin(), roots.end(), list[i].get()))
                    freedObjects.push_back(std::move(list[i]));
                else if (kept++ != i)
                    list[kept - 1] = std::move(list[i]);
            }
            list.resize(kept);
        }
        // Must come before the end of this round's scope, where freedObjects and freedComponents
        // release their memory.
        order_.Sync();
    }
    // Scenes whose objects are all gone leave the list.
    for (auto it = scenes_.begin(); it != scenes_.end();) {
        Scene* s = it->get();
        if (s->unloading_ && s->roots_.empty()) {
            s->loaded_ = false;
            s->world_ = nullptr;
            // Called while the scene still exists; the erase on the next line frees it.
            loader_->SceneRemoved(s);  // its unload completes on the next frame
            it = scenes_.erase(it);
        } else {
            ++it;
        }
    }
}

bool World::Live(const Component* c, bool includeInactive) {
    if (c->destroyed_ || c->owner_->destroyed_) return false;
    return includeInactive || c->owner_->activeInHierarchy();
}

// The passes go over the walk by index while it holds still: what the calls change there
// shows from the next pass on, so each pass visits what there was when it began.
void World::ForEachComponent(bool includeInactive, const std::function<void(Component*)>& fn) {
    // Get comes before Pass in every walk here: it brings in the waiting changes, which a running
    // pass holds back.
    const std::vector<Component*>& list = order_.Get(WalkOrder::Walk::All);
    WalkOrder::Pass pass(order_);
    for (size_t i = 0; i < list.size(); i++)
        if (Live(list[i], includeInactive)) fn(list[i]);
}

// The born-frame test keeps a component out of the frame it was made in: born in frame 10, it is
// eligible from frame 11 at the earliest, and only once started.
bool World::Eligible(Component* c) const {
    return !c->destroyed_ && c->enabled_ && c->started_ && c->bornFrame_ < Time::frameCount_ &&
           !c->owner_->destroyed_ && c->owner_->activeInHierarchy();
}

void World::RunStarts() {
    // Only what has not been started yet is walked; what is started leaves that walk.
    const std::vector<Component*>& list = order_.Get(WalkOrder::Walk::Unstarted);
    bool any = false;
    {
        WalkOrder::Pass pass(order_);
        for (size_t i = 0; i < list.size(); i++) {
            Component* c = list[i];
            // A component skipped here stays in the unstarted walk, so one that is disabled now
            // gets its Start in a later frame, after it is enabled.
            if (c->started_ || c->destroyed_ || !c->enabled_ || !c->awoken_) continue;
            if (c->bornFrame_ >= Time::frameCount_ || c->owner_->destroyed_ ||
                !c->owner_->activeInHierarchy())
                continue;
            // Set before the call, so a Start that throws is not repeated every frame.
            c->started_ = true;
            any = true;
            Guard(c, "Start", [&] { c->Start(); });
        }
    }
    // Runs after the block above has ended its Pass, since the walk must hold still while one
    // lives.
    if (any) order_.DropStarted();
}

// "UI/Panel/Button" splits into root "UI" and rest "Panel/Button"; "UI" and "UI/" both leave rest
// empty and return the root itself. If a root matches but the path below it does not, the search
// goes on to later roots of the same name.
Object* World::Find(std::string_view path) const {
    std::string_view rootName = path.substr(0, path.find('/'));
    std::string_view rest =
        path.size() > rootName.size() ? path.substr(rootName.size() + 1) : std::string_view{};
    for (auto& s : scenes_)
        for (auto& r : s->roots_) {
            if (r->destroyed_ || !r->activeInHierarchy() || r->name_ != rootName) continue;
            if (rest.empty()) return r.get();
            Transform* t = r->transform_.Find(rest);
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    return nullptr;
}

namespace {
// An inactive or destroyed object hides its whole branch. A parent is tested before its children.
Object* FindTagIn(Object* o, std::string_view tag) {
    if (o->destroyed() || !o->activeInHierarchy()) return nullptr;
    if (o->tag() == tag) return o;
    for (auto& c : o->children())
        if (Object* f = FindTagIn(c.get(), tag)) return f;
    return nullptr;
}
}  // namespace

Object* World::FindWithTag(std::string_view tag) const {
    for (auto& s : scenes_)
        for (auto& r : s->roots_)
            if (Object* f = FindTagIn(r.get(), tag)) return f;
    return nullptr;
}

void World::SendApplicationPause(bool paused) {
    ForEachComponent(false, [&](Component* c) {
        if (c->enabled_ && c->awoken_) Guard(c, "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
    });
}

void World::SendApplicationFocus(bool focused) {
    ForEachComponent(false, [&](Component* c) {
        if (c->enabled_ && c->awoken_)
            Guard(c, "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
    });
}

// Unlike pause and focus, quit also reaches disabled components and those on inactive objects, as
// long as they were awoken.
void World::SendApplicationQuit() {
    ForEachComponent(true, [&](Component* c) {
        if (c->awoken_) Guard(c, "OnApplicationQuit", [&] { c->OnApplicationQuit(); });
    });
}

// Eligible is tested right before each call, so a component disabled or destroyed by an earlier
// one in the same pass is already left out. The name in what serves only the exception log.
void World::CallEligible(WalkOrder::Walk walk, const char* what, void (Component::*call)()) {
    const std::vector<Component*>& list = order_.Get(walk);
    WalkOrder::Pass pass(order_);
    for (size_t i = 0; i < list.size(); i++)
        if (Component* c = list[i]; Eligible(c)) Guard(c, what, [&] { (c->*call)(); });
}

void World::Tick() {
    stepper_.BeginFrame(clock_->Now());
    onPollInput.Invoke();
    loader_->CompleteUnloads();
    Resources::RunDeferred();
    loader_->FinishLoads();
    onAsyncStep.Invoke();

    RunStarts();
    // The walk is fetched anew for each fixed step, so changes made during one step show in the
    // next.
    stepper_.RunFixedSteps(
        [this] { CallEligible(WalkOrder::Walk::FixedUpdate, "FixedUpdate", &Component::FixedUpdate); });
    CallEligible(WalkOrder::Walk::Update, "Update", &Component::Update);
    routines_.Resume(false);
    CallEligible(WalkOrder::Walk::LateUpdate, "LateUpdate", &Component::LateUpdate);
    FlushDestroyed();
    onRender.Invoke();
    routines_.Resume(true);
    // Takes what the render hooks and end-of-frame routines destroyed, so it does not linger into
    // the next frame.
    FlushDestroyed();
    onPresent.Invoke();
    clock_->EndFrame();
}

// Quit is looked at between frames: a frame in which it is called still runs to its end, and if it
// was called before Run, no frame runs. A negative maxFrames also means no limit.
void World::Run(int64_t maxFrames) {
    for (int64_t i = 0; (maxFrames <= 0 || i < maxFrames) && !quitRequested_; i++) Tick();
}

}  // namespace engine
