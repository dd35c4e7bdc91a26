#pragma once
// The world: loaded scenes, the frame loop, routines and deferred destruction.
//
// Frame: poll input -> asynchronous steps (scene loads, services) -> Start of new
// components -> fixed steps (accumulator, Time::fixedDeltaTime, at most
// kMaxFixedSteps a frame) -> Update -> routines -> LateUpdate -> end-of-frame
// destruction -> render -> end-of-frame routines -> present.
//
// Scenes: loaded additively in load order; one is active (new objects go there);
// the persistent scene, created first and never unloaded, holds what must survive
// scene loads. Scene files live at assets/Scenes/<name>.json.
//
// The world is the front of several parts: SceneLoader builds, loads and unloads scenes and
// instantiates; RoutineScheduler keeps the routines; TimeStepper sets the frame's Time and
// its fixed steps. What stays here is the walk over the loaded objects: life-cycle calls,
// activation, finding and deferred destruction.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/Multicast.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/TimeStepper.h"
#include "engine/core/WalkOrder.h"

namespace engine {

class SceneLoadOperation : public AsyncOperation {
public:
    Scene* scene = nullptr;
    std::string name;
};

class SceneLoader;

class World {
public:
    static constexpr int kMaxFixedSteps = TimeStepper::kMaxFixedSteps;

    explicit World(std::unique_ptr<Clock> clock = std::make_unique<RealClock>());
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The one world of the process (tests make one per test).
    static World* Get() { return current_; }

    // One frame.
    void Tick();
    // Runs frames until Quit() or maxFrames (0: no limit).
    void Run(int64_t maxFrames = 0);
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    Clock& clock() { return *clock_; }

    // Scenes.
    enum class LoadMode { Additive, Single };
    Scene* persistentScene() const { return persistent_; }
    Scene* activeScene() const { return active_; }
    void SetActiveScene(Scene* s);
    Scene* CreateScene(std::string name);
    Scene* GetSceneByName(std::string_view name) const;
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    // Loads a scene file now; null (logged) on failure.
    Scene* LoadScene(std::string_view name, LoadMode mode = LoadMode::Additive);
    // Builds a scene from JSON text now (tests, generated scenes).
    Scene* LoadSceneFromText(const std::string& text, std::string name, LoadMode mode = LoadMode::Additive);
    // Reads and parses the file off the main thread; builds it on a later frame.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string name, LoadMode mode = LoadMode::Additive);
    // Destroys the scene's objects at the end of this frame; done on the next.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* s);
    static std::string ScenePath(std::string_view name);

    // Templates and copies. The copy goes under parent, or into the active scene.
    Object* Instantiate(const Template& t, Transform* parent = nullptr);
    Object* Instantiate(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
    Object* Instantiate(const Object& original, Transform* parent = nullptr);
    Object* Instantiate(const Object& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // Builds objects from one object description; null (logged, nothing left behind) on error.
    Object* InstantiateJson(const Json& objectDesc, const std::string& fileName, Transform* parent);

    // Finding, in walk order.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
        std::vector<T*> out;
        for (const ComponentAs& e : order_.Typed(typeid(T), &CastVoid<T>))
            if (Live(e.component, includeInactive)) out.push_back(static_cast<T*>(e.as));
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) {
        for (const ComponentAs& e : order_.Typed(typeid(T), &CastVoid<T>))
            if (Live(e.component, includeInactive)) return static_cast<T*>(e.as);
        return nullptr;
    }
    // By root name or "root/child" path, active objects only.
    Object* Find(std::string_view path) const;
    Object* FindWithTag(std::string_view tag) const;

    // Routines (see Routine.h). A null host lives until stopped.
    RoutineHandle StartRoutine(Routine r, Component* host);
    void StopRoutine(const RoutineHandle& h);
    void StopRoutinesOf(const Component* host);
    size_t RoutineCount() const { return routines_.Count(); }

    // Application events (window minimised / focus lost, quit).
    void SendApplicationPause(bool paused);
    void SendApplicationFocus(bool focused);
    void SendApplicationQuit();

    // Hooks for engine services.
    Multicast<> onPollInput;  // first thing in a frame
    Multicast<> onAsyncStep;  // services that complete asynchronous work (http, audio, ...)
    Multicast<> onRender;     // after end-of-frame destruction
    Multicast<> onPresent;    // last thing in a frame

    // Engine internals.
    // A tree was linked into a scene of the world, or is about to be unlinked; a component
    // was added to or is leaving an object in the world, or is freed while still listed.
    void TreeEntered(Object* root) { order_.Enter(root); }
    void TreeLeaving(Object* root) { order_.Leave(root); }
    void ComponentEntered(Component* c) { order_.EnterComponent(c); }
    void ComponentLeaving(Component* c) { order_.LeaveComponent(c); }
    void ComponentFreed(Component* c) { order_.Forget(c); }
    const WalkOrder& walkOrder() const { return order_; }
    void QueueDestroy(Object* o);
    void QueueDestroy(Component* c);
    void OnComponentAttached(Component* c);
    void SetActiveInternal(Object* o, bool active);
    // The object's activeInHierarchy became nowActive (SetActive or reparenting).
    void ApplyActiveChange(Object* o, bool nowActive);
    void SetEnabledInternal(Component* c, bool enabled);
    void ForEachComponent(bool includeInactive, const std::function<void(Component*)>& fn);
    // Calls fn guarded: an exception is logged with the component's name and swallowed.
    template <class F>
    static void Guard(Component* c, const char* what, F&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            LogException(c, what, e.what());
        } catch (...) {
            LogException(c, what, "unknown exception");
        }
    }
    static void LogException(Component* c, const char* what, const char* message);

private:
    friend class SceneLoader;
    // Puts a scene into the world's list (its roots enter the walk).
    Scene* AddScene(std::unique_ptr<Scene> s);
    bool Eligible(Component* c) const;
    void RunStarts();
    // One per-frame call on every eligible component of the walk, in walk order.
    void CallEligible(WalkOrder::Walk walk, const char* what, void (Component::*call)());
    void FlushDestroyed();
    // Awake (once) then OnEnable (when enabled and not yet enabled) on one component of an
    // active object: the order every creation, activation and enabling follows. An Awake
    // that destroys its component or deactivates its object leaves OnEnable out.
    void AwakeAndEnable(Component* c);
    // AwakeAndEnable over an active tree, objects depth first, components in listed order.
    void AwakeTree(Object* o);
    void DeactivateTree(Object* o);

    // Neither it nor its object destroyed, and (unless inactive ones count) active.
    static bool Live(const Component* c, bool includeInactive);

    static inline World* current_ = nullptr;
    std::unique_ptr<Clock> clock_;
    TimeStepper stepper_;
    RoutineScheduler routines_;
    std::unique_ptr<SceneLoader> loader_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    // The components in walk order and by type (activation is not kept there; Live and
    // Eligible filter on it).
    WalkOrder order_{scenes_};
    Scene* persistent_ = nullptr;
    Scene* active_ = nullptr;
    int nextSceneHandle_ = 1;
    std::vector<Object*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    bool quitRequested_ = false;
};

// Shorthands for game code.
inline Object* Instantiate(const Template& t, Transform* parent = nullptr) {
    return World::Get()->Instantiate(t, parent);
}
inline Object* Instantiate(const Template& t, Vec3 p, Quat r, Transform* parent = nullptr) {
    return World::Get()->Instantiate(t, p, r, parent);
}
inline Object* Instantiate(const Object& o, Transform* parent = nullptr) {
    return World::Get()->Instantiate(o, parent);
}
inline Object* Instantiate(const Object& o, Vec3 p, Quat r, Transform* parent = nullptr) {
    return World::Get()->Instantiate(o, p, r, parent);
}
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Get()->FindObjectsOfType<T>(includeInactive);
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
    return World::Get()->FindObjectOfType<T>(includeInactive);
}

}  // namespace engine
