/*
 * Keeps a list of shared entries and sends each event of a frame to the handlers that are alive,
 * active and enabled. Dispatch works on a copy of the list, while the removed flag in the shared
 * entries tells a running dispatch about removals.
 */
#include "engine/input/PointerEvents.h"

#include <algorithm>

#include "engine/core/World.h"

namespace engine {

void PointerEvents::AddEntry(Component* c, IPointerHandler* h) {
    if (!c) return;
    for (auto& e : entries_)
        if (e->component.Get() == c) return;
    auto e = std::make_shared<Entry>();
    e->component = Ref<Component>(c);
    // This raw pointer does not keep the handler alive; Dispatch uses it only after the Ref still
    // yields the component.
    e->handler = h;
    entries_.push_back(std::move(e));
}

void PointerEvents::Remove(const Component* handler) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
        if ((*it)->component.Get() == handler) {
            (*it)->removed = true;
            entries_.erase(it);
            return;
        }
    }
}

// Destroyed handlers stay in the list until the next Dispatch, so they are filtered out here.
size_t PointerEvents::Count() const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(),
                                             [](auto& e) { return e->component.Get() != nullptr; }));
}

void PointerEvents::Dispatch(const std::vector<Event>& events) {
    // Dead handlers go first, so the list does not grow with destroyed levels.
    std::erase_if(entries_, [](auto& e) {
        if (e->component.Get()) return false;
        e->removed = true;
        return true;
    });
    for (const Event& ev : events) {
        // Handlers may add or remove entries while being called, which would invalidate iteration
        // over entries_. One added during an event is first called for the next event.
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (e->removed) continue;
            Component* c = e->component.Get();
            if (!c || !c->isActiveAndEnabled()) continue;
            IPointerHandler* h = e->handler;
            switch (ev.type) {
                case Type::Down:
                    World::Guard(c, "OnPointerDown", [&] { h->OnPointerDown(ev.data); });
                    break;
                case Type::Drag:
                    World::Guard(c, "OnDrag", [&] { h->OnDrag(ev.data); });
                    break;
                case Type::Up:
                    World::Guard(c, "OnPointerUp", [&] { h->OnPointerUp(ev.data); });
                    break;
            }
        }
    }
}

}  // namespace engine
