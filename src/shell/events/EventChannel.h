#pragma once
// An event channel asset: scene components raise it with a payload and every
// listener registered on it gets the payload, without references to each other.
// Names carries the registered type names of the member (see EventChannels.h).
//
// Raise calls the listeners from the last registered to the first. It walks a copy
// of the list taken when it began and skips listeners unregistered meanwhile, so a
// listener may unregister itself or any other during the raise: none is called
// twice and none after it left. Listeners registered during a raise wait for the
// next one. Listeners are held by Ref, so a destroyed listener is never called.
// Main thread only.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "shell/events/EventChannelBase.h"

template <class Names, class... Args>
class EventListener;

template <class Names, class... Args>
class EventChannel : public EventChannelBase {
public:
    using Listener = EventListener<Names, Args...>;

    std::vector<engine::Ref<Listener>> eventListeners;

    static std::shared_ptr<EventChannel> LoadResource(const std::string& path) {
        if (!ReadDefinition(path, Names::channel)) return nullptr;
        return std::make_shared<EventChannel>();
    }

    void Raise(const Args&... value) {
        const std::vector<engine::Ref<Listener>> listeners = eventListeners;
        for (size_t i = listeners.size(); i-- > 0;) {
            Listener* listener = listeners[i].Get();
            if (!listener || Find(listener) == eventListeners.end()) continue;
            listener->OnEventRaised(value...);
        }
    }

    // Appends the listener unless it is already registered.
    void RegisterListener(Listener* listener) {
        if (!listener || listener->IsMarkedDestroyed() || Find(listener) != eventListeners.end()) return;
        eventListeners.emplace_back(listener);
    }

    void UnregisterListener(Listener* listener) {
        if (!listener) return;
        auto it = Find(listener);
        if (it != eventListeners.end()) eventListeners.erase(it);
    }

private:
    // By handle: a listener unregisters itself while being destroyed, when a Ref
    // to it already reads null.
    typename std::vector<engine::Ref<Listener>>::iterator Find(const Listener* listener) {
        const engine::Handle h = listener->GetHandle();
        return std::find_if(eventListeners.begin(), eventListeners.end(),
                            [&](const engine::Ref<Listener>& r) { return r.GetHandle() == h; });
    }
};
