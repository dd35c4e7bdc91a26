#include "engine/core/Object.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace engine {

Object::Object(std::string name) : name_(std::move(name)), bornFrame_(Time::frameCount()), transform_(this) {}

Object::~Object() {
    // Children and components go with their owner; nothing is called on them here.
    components_.clear();
    children_.clear();
}

Object* Object::Create(std::string name, Scene* scene) {
    World* w = World::Get();
    if (!scene) scene = w->activeScene();
    auto o = std::make_unique<Object>(std::move(name));
    Object* p = o.get();
    scene->AddRoot(std::move(o));
    w->StructureChanged();
    return p;
}

Object* Object::Create(std::string name, Object* parent) {
    if (!parent) return Create(std::move(name), static_cast<Scene*>(nullptr));
    auto o = std::make_unique<Object>(std::move(name));
    Object* p = o.get();
    parent->AdoptChild(std::move(o));
    World::Get()->StructureChanged();
    return p;
}

void Object::Destroy(Object* obj) {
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
    Object* root = obj;
    while (root->parent_) root = root->parent_;
    if (root->scene_ == w->persistentScene()) return;
    auto self = root->scene_->RemoveRoot(root);
    if (!self) return;
    w->persistentScene()->AddRoot(std::move(self));
    root->SetSceneRecursive(w->persistentScene());
    w->StructureChanged();
}

void Object::MarkDestroyedRecursive() {
    if (destroyed_) return;
    destroyed_ = true;
    for (auto& c : components_) {
        if (!c->destroyed_) {
            c->destroyed_ = true;
            if (World* w = World::Get()) w->StopRoutinesOf(c.get());
            HandleTable::Invalidate(c->GetHandle());
        }
    }
    HandleTable::Invalidate(GetHandle());
    for (auto& ch : children_) ch->MarkDestroyedRecursive();
}

bool Object::activeInHierarchy() const {
    for (const Object* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void Object::SetActive(bool active) {
    if (active == active_ || destroyed_) return;
    World::Get()->SetActiveInternal(this, active);
}

std::string Object::Path() const {
    std::string p = name_;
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
    if (World* w = World::Get()) {
        w->StructureChanged();
        w->OnComponentAttached(p);
    }
}

void Object::RemoveComponentNow(Component* c) {
    auto it = std::find_if(components_.begin(), components_.end(), [&](auto& u) { return u.get() == c; });
    if (it != components_.end()) components_.erase(it);
}

std::unique_ptr<Object> Object::DetachChild(Object* child) {
    auto it = std::find_if(children_.begin(), children_.end(), [&](auto& u) { return u.get() == child; });
    if (it == children_.end()) return nullptr;
    auto u = std::move(*it);
    children_.erase(it);
    u->parent_ = nullptr;
    return u;
}

void Object::AdoptChild(std::unique_ptr<Object> child, int index) {
    child->parent_ = this;
    child->SetSceneRecursive(scene_);
    child->transform_.MarkDirty();
    if (index < 0 || index >= static_cast<int>(children_.size()))
        children_.push_back(std::move(child));
    else
        children_.insert(children_.begin() + index, std::move(child));
}

void Object::SetSceneRecursive(Scene* s) {
    scene_ = s;
    for (auto& c : children_) c->SetSceneRecursive(s);
}

}  // namespace engine
