/*
 * Owns a scene's root objects in order and, while the scene belongs to a world, reports trees that
 * enter or leave it.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace engine {

Scene::~Scene() = default;

std::vector<Object*> Scene::GetRootObjects() const {
    std::vector<Object*> out;
    for (auto& r : roots_)
        if (!r->destroyed()) out.push_back(r.get());
    return out;
}

void Scene::AddRoot(std::unique_ptr<Object> o, int index) {
    Object* r = o.get();
    r->SetSceneRecursive(this);
    // An index outside the list appends: with 3 roots, 1 inserts before the second, while -1 and 3
    // add at the end.
    if (index < 0 || index >= static_cast<int>(roots_.size()))
        roots_.push_back(std::move(o));
    else
        roots_.insert(roots_.begin() + index, std::move(o));
    r->RefreshActiveInHierarchy();
    if (world_) world_->TreeEntered(r);
}

std::unique_ptr<Object> Scene::RemoveRoot(Object* o) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& u) { return u.get() == o; });
    if (it == roots_.end()) return nullptr;
    // The world is told while the scene still owns the object; afterwards the caller does.
    if (world_ && o->inWorld_) world_->TreeLeaving(o);
    auto u = std::move(*it);
    roots_.erase(it);
    return u;
}

}  // namespace engine
