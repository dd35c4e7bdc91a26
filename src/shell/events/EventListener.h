#pragma once
// A scene component that forwards the raises of its channel (Event) to Response.
// It is registered with Event while enabled. Response is a multicast of the
// payload; scene code adds its callbacks to it.
#include <memory>

#include "engine/core/Multicast.h"
#include "engine/core/TypeRegistry.h"
#include "shell/events/EventChannel.h"

template <class Names, class... Args>
class EventListener : public engine::Component {
    DG_COMPONENT(Names::listener)
public:
    using Channel = EventChannel<Names, Args...>;

    std::shared_ptr<Channel> Event;
    engine::Multicast<Args...> Response;

    template <class V>
    void Fields(V& v) {
        v("Event", Event);
    }

    void OnEnable() override {
        if (Event) Event->RegisterListener(this);
    }
    void OnDisable() override {
        if (Event) Event->UnregisterListener(this);
    }

    void OnEventRaised(const Args&... value) { Response.Invoke(value...); }
};
