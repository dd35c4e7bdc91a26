/*
 * Keeps the tree of objects and components consistent while parts are created, moved, switched and
 * destroyed. Each change updates the object's own links and cached state and tells the World in a
 * fixed order, so that the World sees a complete tree. Destroying marks objects and invalidates
 * their handles at once, then queues them with the World for freeing. Type queries go through a
 * per-object list of answers, backed by a program-wide table of cast offsets.
 */
#include "engine/core/Object.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

namespace {
struct TypePair {
    const std::type_info* from;
    const std::type_info* to;
    bool operator==(const TypePair&) const = default;
};
struct TypePairHash {
    size_t operator()(const TypePair& p) const {
        return std::hash<const void*>()(p.from) * 31 + std::hash<const void*>()(p.to);
    }
};
// Marks a failed cast. Zero cannot serve, since it is the offset of a type that starts where the
// Component does.
constexpr ptrdiff_t kNoCast = PTRDIFF_MIN;
}  // namespace

void* CastComponent(Component* c, const std::type_info& target, void* (*cast)(Component*)) {
    // The null test must precede typeid(*c), which throws on a null pointer.
    if (!c) return nullptr;
    const TypePair key{&typeid(*c), &target};
    // The last answers for a few pairs, in front of the table: the same few pairs are asked
    // over and over in a frame.
    struct Recent {
        TypePair key{nullptr, nullptr};
        ptrdiff_t offset = kNoCast;
    };
    static Recent recent[64];
    const uint64_t h = static_cast<uint64_t>(TypePairHash()(key)) * 0x9E3779B97F4A7C15ull;
    // Shifting 64 bits right by 58 leaves 6, so the index runs from 0 to 63 and fits the array.
    // Pairs that share a slot overwrite each other there, but offsets still holds both answers.
    Recent& r = recent[h >> 58];  // the top bits: type_info addresses share their low ones
    if (!(r.key == key)) {
        static std::unordered_map<TypePair, ptrdiff_t, TypePairHash> offsets;
        auto it = offsets.find(key);
        if (it == offsets.end()) {
            void* p = cast(c);
            // The distance from the Component to the T is fixed for a given dynamic type, so one
            // real cast serves all later objects of that type.
            const ptrdiff_t offset = p ? static_cast<char*>(p) - reinterpret_cast<char*>(c) : kNoCast;
            it = offsets.emplace(key, offset).first;
        }
        r = {key, it->second};
    }
    return r.offset == kNoCast ? nullptr : reinterpret_cast<char*>(c) + r.offset;
}

Object::Object(std::string name) : name_(std::move(name)), bornFrame_(Time::frameCount()), transform_(this) {}

Object::~Object() {
    // Children and components go with their owner; nothing is called on them here.
    components_.clear();
    lookup_.clear();
    children_.clear();
}

const std::vector<Object::Found>& Object::Lookup(const std::type_info& type,
                                                 void* (*cast)(Component*)) const {
    for (const TypeLookup& l : lookup_)
        if (l.type == &type) return l.found;
    TypeLookup l{&type, {}};
    for (const auto& c : components_)
        if (void* p = CastComponent(c.get(), type, cast)) l.found.push_back({c.get(), p});
    // An empty answer is stored too, so asking again for a type the object lacks costs no new
    // scan. The push may move earlier entries, which ends references returned before.
    lookup_.push_back(std::move(l));
    return lookup_.back().found;
}

Object* Object::Create(std::string name, Scene* scene) {
    World* w = World::Get();
    if (!scene) scene = w->activeScene();
    auto o = std::make_unique<Object>(std::move(name));
    Object* p = o.get();
    scene->AddRoot(std::move(o));
    return p;
}

Object* Object::Create(std::string name, Object* parent) {
    // The cast picks the Scene overload; a bare nullptr would be ambiguous between the two. The
    // object then becomes a root of the active scene.
    if (!parent) return Create(std::move(name), static_cast<Scene*>(nullptr));
    auto o = std::make_unique<Object>(std::move(name));
    Object* p = o.get();
    parent->AdoptChild(std::move(o));
    return p;
}

void Object::Destroy(Object* obj) {
    // A second call does nothing, and neither does a call on a descendant of an object already
    // destroyed, because marking covers the whole subtree.
    if (!obj || obj->destroyed_) return;
    obj->MarkDestroyedRecursive();
    World::Get()->QueueDestroy(obj);
}

void Object::Destroy(Component* c) {
    if (!c || c->destroyed_) return;
    c->destroyed_ = true;
    World::Get()->StopRoutinesOf(c);
    HandleTable::Invalidate(c->GetHandle());
    World::Get()->QueueDestroy(c);
}

void Object::DontDestroyOnLoad(Object* obj) {
    if (!obj) return;
    World* w = World::Get();
    // The whole tree moves, so passing a child takes its root and siblings along.
    Object* root = obj;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == w->persistentScene()) return;
    auto self = root->scene_->RemoveRoot(root);
    if (!self) return;
    w->persistentScene()->AddRoot(std::move(self));
}

void Object::MarkDestroyedRecursive() {
    if (destroyed_) return;
    destroyed_ = true;
    for (auto& c : components_) {
        // A component destroyed on its own earlier has already had its routines stopped and its
        // handle invalidated.
        if (!c->destroyed_) {
            c->destroyed_ = true;
            if (World* w = World::Get()) w->StopRoutinesOf(c.get());
            HandleTable::Invalidate(c->GetHandle());
        }
    }
    HandleTable::Invalidate(GetHandle());
    for (auto& ch : children_) ch->MarkDestroyedRecursive();
}

void Object::RefreshActiveInHierarchy(bool force) {
    // Reads the parent's cached value, so a parent must be refreshed before its children.
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    // Children depend on this value and their own flags, so an unchanged value ends the walk here.
    if (now == activeInHierarchy_ && !force) return;
    activeInHierarchy_ = now;
    for (auto& ch : children_) ch->RefreshActiveInHierarchy(force);
}

void Object::SetActive(bool active) {
    if (active == active_ || destroyed_) return;
    World::Get()->SetActiveInternal(this, active);
}

std::string Object::Path() const {
    std::string p = name_;
    // Grows from the leaf upwards: "c", then "b/c", then "a/b/c".
    for (const Object* o = parent_; o; o = o->parent_) p = o->name_ + "/" + p;
    return p;
}

Component* Object::AddComponent(std::string_view typeName) {
    const ComponentType* t = TypeRegistry::Find(typeName);
    if (!t) {
        Log::Error("[Object] unknown component type \"" + std::string(typeName) + "\"");
        return nullptr;
    }
    auto c = t->create();
    Component* p = c.get();
    AttachComponent(std::move(c));
    return p;
}

void Object::AttachComponent(std::unique_ptr<Component> c) {
    Component* p = c.get();
    p->owner_ = this;
    p->bornFrame_ = Time::frameCount();
    components_.push_back(std::move(c));
    // Clears remembered lookups before the World is told, so queries made from those calls find
    // the new component.
    ComponentsChanged();
    if (World* w = World::Get()) {
        if (inWorld_) w->ComponentEntered(p);
        w->OnComponentAttached(p);
    }
}

std::unique_ptr<Component> Object::RemoveComponentNow(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& u) { return u.get() == c; });
    if (it == components_.end()) return nullptr;
    // The World hears of the removal while the component is still in its owner's list.
    if (c->listed_)
        if (World* w = World::Get()) w->ComponentLeaving(c);
    auto u = std::move(*it);
    components_.erase(it);
    // Remembered lookups hold raw pointers to components and must not outlive the removal.
    ComponentsChanged();
    return u;
}

std::unique_ptr<Object> Object::DetachChild(Object* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& u) { return u.get() == child; });
    if (it == children_.end()) return nullptr;
    // Runs before unlinking, while the child still has its parent and its place among its
    // siblings.
    if (child->inWorld_)
        if (World* w = World::Get()) w->TreeLeaving(child);
    auto u = std::move(*it);
    children_.erase(it);
    u->parent_ = nullptr;
    // With no parent, the child's own flag alone decides whether it is active.
    u->RefreshActiveInHierarchy();
    return u;
}

// The child must not be null. With 3 children, index 1 inserts before the second, while -1 or 3
// appends.
void Object::AdoptChild(std::unique_ptr<Object> child, int index) {
    Object* c = child.get();
    c->parent_ = this;
    c->SetSceneRecursive(scene_);
    c->transform_.MarkDirty();
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
    // Needs parent_ set, and comes before TreeEntered so that the World meets the subtree with its
    // active state up to date.
    c->RefreshActiveInHierarchy();
    if (inWorld_)
        if (World* w = World::Get()) w->TreeEntered(c);
}

void Object::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

}  // namespace engine
