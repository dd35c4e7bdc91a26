#pragma once
// The analytics tracker: every part of the game reports an event with SendEvent. Events
// are stamped with the time and kept in the main queue (at most MAX_QUEUE, the oldest
// dropped first). Sending batches to the maker's service, sessions and the queue file
// come with the online services.
#include <cstddef>
#include <deque>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "services/analytics/TrackingEvent.h"
#include "shell/utilities/SingletonPersistentAutoCreate.h"

namespace Orvane::SDK {

class TrackingManager : public Orvane::Utilities::SingletonPersistentAutoCreate<TrackingManager> {
    DG_COMPONENT("TrackingManager")
public:
    static constexpr size_t MAX_QUEUE = 3000;

    void SendEvent(const std::string& eventName, const std::string& eventValue = {},
                   const std::string& level = {});
    const std::deque<TrackingEvent>& GetQueue() const { return queue; }

private:
    std::deque<TrackingEvent> queue;
};

}  // namespace Orvane::SDK
