#pragma once
// Engine internal: the world's lists of components in walk order (scenes in load order,
// objects depth first, components in listed order), kept up to date as trees enter and
// leave the world instead of being rebuilt from the tree whenever anything changes.
//
// Each listed component carries a key that grows in walk order. A tree that enters gets
// keys between those of the components just before and just after it in the tree, so the
// lists stay sorted by key and an insertion or removal is a binary search and a move of
// the tail. When the keys around a place run out, every component is given fresh, evenly
// spaced keys (the order stays the same, so the lists stay sorted).
//
// Two kinds of list:
//  - the walks: every listed component, and the parts of it the frame's passes need (the
//    components whose type has its own FixedUpdate, Update or LateUpdate; those not yet
//    started). The passes go over them by index; while a pass runs (Pass) changes wait, and
//    show in the walks when the next one begins, so a pass visits what there was when it
//    began, as a copy of the list would.
//  - one list per asked type (Typed): the components that are of that type, changed at
//    once, so what was just made is found.
#include <cstdint>
#include <memory>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;
class Scene;

class WalkOrder {
public:
    explicit WalkOrder(const std::vector<std::unique_ptr<Scene>>& scenes) : scenes_(scenes) {}
    WalkOrder(const WalkOrder&) = delete;
    WalkOrder& operator=(const WalkOrder&) = delete;

    // The tree under root was just linked into a scene of the world (new, or moved).
    void Enter(Object* root);
    // The tree under root is about to be unlinked.
    void Leave(Object* root);
    // c is already (still) in its owner's component list, and the owner is in the world.
    void EnterComponent(Component* c);
    void LeaveComponent(Component* c);
    // A listed component is being freed without having left: take it out of everything.
    void Forget(Component* c);

    enum class Walk { All, FixedUpdate, Update, LateUpdate, Unstarted };
    static constexpr int kWalks = 5;
    // The listed components of one walk, in walk order; changes made while a pass ran come
    // in first. Unstarted: those not started when they came in (Start runs off it); started
    // ones leave it at DropStarted.
    const std::vector<Component*>& Get(Walk w);
    // Brings the walks up to date now (before the memory of components that left goes).
    void Sync();
    // Takes the components that have been started out of the unstarted walk.
    void DropStarted();
    // c was just awoken: it joins the unstarted walk (which holds awoken ones only: what
    // sleeps in an inactive branch is not looked at every frame).
    void Awoken(Component* c);
    // How many components a walk holds now (tests).
    size_t Count(Walk w) const { return walks_[static_cast<int>(w)].size(); }
    // Holds the walk's contents while it lives.
    class Pass {
    public:
        explicit Pass(WalkOrder& o) : o_(o) { o_.passes_++; }
        ~Pass() { o_.passes_--; }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        WalkOrder& o_;
    };

    // The listed components of one type (as `cast` finds it), in walk order.
    const std::vector<ComponentAs>& Typed(const std::type_info& type, void* (*cast)(Component*));

    // Drops every list (the world is going; its objects are freed without leaving).
    void Clear();

    // How many times every key was given anew (tests: places ran out of keys).
    uint64_t Renumbers() const { return renumbers_; }

private:
    struct Member {
        uint32_t list;
        ptrdiff_t offset;  // where the list's type sits inside the component
    };
    struct TypeRow {
        size_t checked = 0;  // lists already tested for this dynamic type
        std::vector<Member> members;
        uint8_t passes = 0;  // the per-frame calls the type has (Passes.h)
    };
    struct TypedList {
        const std::type_info* type;
        void* (*cast)(Component*);
        std::vector<ComponentAs> entries;
    };

    TypeRow& Row(Component* c);
    void AddToTyped(Component* c);
    void RemoveFromTyped(Component* c);
    void Listed(Component* c);
    // The nearest listed components before and after a place in the tree.
    Component* Before(const Object* o) const;
    Component* After(const Object* o) const;
    static Component* LastIn(const Object* o);
    static Component* FirstIn(const Object* o);
    const std::vector<std::unique_ptr<Object>>& Siblings(const Object* o) const;
    size_t SceneIndex(const Scene* s) const;
    // Keys for a run of n components that sits between before and after (either may be null).
    void Assign(std::span<Component* const> run, const Component* before, const Component* after);
    static bool KeyLess(const Component* a, const Component* b);
    void Renumber();
    template <class F>
    void ForEachListedObject(F&& f) const;

    static bool InWalk(const Component* c, int w);
    void MergeInto(std::vector<Component*>& walk, const std::vector<Component*>& sortedAdds);
    void MergeAwoken();

    const std::vector<std::unique_ptr<Scene>>& scenes_;
    std::vector<Component*> walks_[kWalks];
    std::vector<Component*> walkAdds_;
    std::vector<Component*> unstartedAdds_;
    std::vector<Component*> dropped_, fresh_, picked_;
    size_t walkDrops_ = 0;
    int passes_ = 0;
    std::vector<std::unique_ptr<TypedList>>
        lists_;  // stable: callers hold an entries list while asking for another
    std::unordered_map<const std::type_info*, uint32_t> listOf_;  // one type_info per type here
    std::unordered_map<const std::type_info*, TypeRow> rows_;
    std::vector<Component*> scratch_;
    uint64_t renumbers_ = 0;
    bool cleared_ = false;
};

}  // namespace engine
