#pragma once
// The base of everything that lives on a scene object and gets per-frame calls.
//
// Life cycle (the engine contract):
//  1. Creation: loading a scene or instantiating a template builds every object and
//     component and sets every field, then calls Awake and OnEnable on each active
//     component (objects in file order, depth first; components in listed order),
//     and only then returns. AddComponent at run time calls them at once.
//  2. Start runs once, before the component's first Update or FixedUpdate; anything
//     created during a frame gets it (and its first Update) in the next frame.
//  3. Per-frame calls walk scenes in load order, objects depth first in file or
//     creation order, components in listed order. FindObjectsOfType returns that order.
//  4. Destroy marks an object (and its children) at once: no more per-frame calls,
//     routines or events, and every Ref to it reads null. At the end of the frame
//     OnDisable (if it was enabled) and OnDestroy run, then the memory goes.
//  5. Deactivating calls OnDisable and stops the object's routines; reactivating
//     calls OnEnable again (Awake only if it never ran).
//  An exception thrown from any of these calls is caught there, logged with the
//  object's and component's names, and the frame goes on.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component : public Handled {
public:
    Component() = default;
    ~Component() override;

    Object* gameObject() const { return owner_; }
    Transform& transform() const { return owner_->transform(); }
    const std::string& name() const { return owner_->name(); }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool e);
    bool isActiveAndEnabled() const;

    // The registered type name ("Game", "AudioSource", ...).
    virtual const char* TypeName() const { return "Component"; }
    // Derived classes list their fields here (see Fields.h) and call their base's.
    template <class V>
    void Fields(V&) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    // Window minimised or focus lost (true), then back (false).
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationQuit() {}

    RoutineHandle StartRoutine(Routine r);
    void StopRoutine(const RoutineHandle& h);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const {
        return owner_->GetComponent<T>();
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        return owner_->GetComponentInChildren<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        return owner_->GetComponentsInChildren<T>(includeInactive);
    }
    template <class T>
    T* GetComponentInParent() const {
        return owner_->GetComponentInParent<T>();
    }

    // Engine internals.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }
    bool enableCalled() const { return enableCalled_; }
    bool destroyed() const { return destroyed_; }
    int64_t bornFrame() const { return bornFrame_; }
    std::string DebugName() const;

private:
    friend class Object;
    friend class World;
    friend class ObjectBuilder;
    friend class WalkOrder;
    Object* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;
    bool destroyed_ = false;
    // The world's lists (WalkOrder): its place in walk order, and where it is listed.
    bool listed_ = false;
    bool inWalk_ = false;
    bool inWalkAdds_ = false;
    bool walkDrop_ = false;
    bool inUnstarted_ = false;
    uint8_t walkPasses_ = 0;
    uint64_t walkKey_ = 0;
    int64_t bornFrame_ = 0;
};

}  // namespace engine
