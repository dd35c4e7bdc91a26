#pragma once
// A scene object: name, active flag, transform, parent, children and components.
// It belongs to one scene. Objects own their children and their components;
// scenes own their root objects. Destroying is deferred to the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Passes.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Scene;

// dynamic_cast<T*>(c) as `cast` gives it, answered from memory after the first time for
// each pair of the component's own type and T. A failed dynamic cast compares type names
// letter by letter and components are asked for their types many times a frame; the
// answer (none, or where the T sits inside the object) is the same for every object of one
// type. Main thread only.
void* CastComponent(Component* c, const std::type_info& target, void* (*cast)(Component*));
// The `cast` that CastComponent takes for T.
template <class T>
void* CastVoid(Component* c) {
    return dynamic_cast<T*>(c);
}
// dynamic_cast<T*>(c) by way of CastComponent: for type tests made every frame.
template <class T>
T* ComponentCast(Component* c) {
    return static_cast<T*>(CastComponent(c, typeid(T), &CastVoid<T>));
}
template <class T>
const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}
// A component found as an asked type: itself, and where the type sits in it.
struct ComponentAs {
    Component* component;
    void* as;
};

class Object : public Handled {
public:
    explicit Object(std::string name = "Object");
    ~Object() override;

    // Creates a root object in the given scene (the active scene when none).
    static Object* Create(std::string name, Scene* scene = nullptr);
    // Creates a child of parent.
    static Object* Create(std::string name, Object* parent);
    // Marks the object and its children destroyed now; frees them at the end of the frame.
    static void Destroy(Object* obj);
    static void Destroy(Component* c);
    // Moves a root object into the scene that is never unloaded.
    static void DontDestroyOnLoad(Object* obj);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return active_; }
    // Kept as the object and its parents change: every pass of a frame asks it for every
    // component.
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    Scene* scene() const { return scene_; }
    Object* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Object>>& children() const { return children_; }
    bool destroyed() const { return destroyed_; }
    // Full path of names from the scene root, "a/b/c".
    std::string Path() const;

    // Components, in listed order.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        RecordPassesOf<T>();
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        T* p = c.get();
        AttachComponent(std::move(c));
        return p;
    }
    // By registered type name; null (and a log line) for an unknown type.
    Component* AddComponent(std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        if constexpr (std::is_same_v<T, Component>) {
            return components_.empty() ? nullptr : components_.front().get();
        } else {
            const std::vector<Found>& found = Lookup(typeid(T), &CastVoid<T>);
            return found.empty() ? nullptr : static_cast<T*>(found.front().as);
        }
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        if constexpr (std::is_same_v<T, Component>) {
            for (auto& c : components_) out.push_back(c.get());
        } else {
            for (const Found& f : Lookup(typeid(T), &CastVoid<T>)) out.push_back(static_cast<T*>(f.as));
        }
        return out;
    }
    // The same, each with its component: for interfaces that components implement.
    template <class T>
    std::vector<std::pair<Component*, T*>> GetComponentsAs() const {
        std::vector<std::pair<Component*, T*>> out;
        for (const Found& f : Lookup(typeid(T), &CastVoid<T>))
            out.emplace_back(f.component, static_cast<T*>(f.as));
        return out;
    }
    // f(component, as T) for each component of type T, in listed order, with no list made
    // (walks that run every frame). The components must not change while it runs.
    template <class T, class F>
    void ForEachComponentAs(F&& f) const {
        for (size_t i = 0;; i++) {
            // Asked again each time: f may ask for other types, which moves the answers.
            const std::vector<Found>& found = Lookup(typeid(T), &CastVoid<T>);
            if (i >= found.size()) return;
            const Found e = found[i];
            f(e.component, static_cast<T*>(e.as));
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (auto& ch : children_)
            if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const Object* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Engine internals.
    void AttachComponent(std::unique_ptr<Component> c);
    // Takes c out of the list; the caller frees it.
    std::unique_ptr<Component> RemoveComponentNow(Component* c);
    std::unique_ptr<Object> DetachChild(Object* child);
    void AdoptChild(std::unique_ptr<Object> child, int index = -1);
    void SetSceneRecursive(Scene* s);
    void MarkDestroyedRecursive();
    int64_t bornFrame() const { return bornFrame_; }

private:
    friend class Transform;
    friend class World;
    friend class ObjectBuilder;
    friend class Scene;
    friend class WalkOrder;
    template <class T>
    static T* Cast(Component* c) {
        if constexpr (std::is_same_v<T, Component>)
            return c;
        else
            return static_cast<T*>(CastComponent(c, typeid(T), &CastVoid<T>));
    }
    // The components of one type, in order, remembered per object until its components
    // change: type tests (dynamic casts, slow when they fail) run once, not on every ask.
    // The reference lasts until the next ask.
    using Found = ComponentAs;
    const std::vector<Found>& Lookup(const std::type_info& type, void* (*cast)(Component*)) const;
    void ComponentsChanged() { lookup_.clear(); }
    // Recomputes the cached activeInHierarchy from the parent's, and the children's where it
    // changed (all of them with force: a tree linked up without the usual calls).
    void RefreshActiveInHierarchy(bool force = false);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (auto& c : components_)
            if (auto* t = Cast<T>(c.get())) out.push_back(t);
        for (auto& ch : children_) ch->template CollectInChildren<T>(out, includeInactive);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroyed_ = false;
    bool inWorld_ = false;  // in a scene of the world, its components listed (WalkOrder)
    int64_t bornFrame_ = 0;
    Transform transform_;
    Scene* scene_ = nullptr;
    Object* parent_ = nullptr;
    std::vector<std::unique_ptr<Object>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    struct TypeLookup {
        const std::type_info* type;  // one object per type in this single executable
        std::vector<Found> found;
    };
    mutable std::vector<TypeLookup> lookup_;
};

}  // namespace engine
