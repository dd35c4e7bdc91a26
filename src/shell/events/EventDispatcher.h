#pragma once
// A scene component that raises its channel (RaiseEvent) when triggered; meant to
// be bound to interface controls, animations or other scene callbacks.
#include <memory>

#include "engine/core/TypeRegistry.h"
#include "shell/events/EventChannel.h"

template <class Names, class... Args>
class EventDispatcher : public engine::Component {
    DG_COMPONENT(Names::dispatcher)
public:
    std::shared_ptr<EventChannel<Names, Args...>> RaiseEvent;

    template <class V>
    void Fields(V& v) {
        v("RaiseEvent", RaiseEvent);
    }

    // Does nothing when no channel is assigned.
    void OnTriggerEvent(const Args&... value) {
        if (RaiseEvent) RaiseEvent->Raise(value...);
    }
};
