#include "services/analytics/TrackingManager.h"

#include <chrono>

DG_REGISTER_COMPONENT(Orvane::SDK::TrackingManager)

namespace Orvane::SDK {

void TrackingManager::SendEvent(const std::string& eventName, const std::string& eventValue,
                                const std::string& level) {
    TrackingEvent e;
    e.eventName = eventName;
    e.value = eventValue;
    e.level = level;
    e.timeInMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
                     .count();
    queue.push_back(std::move(e));
    if (queue.size() > MAX_QUEUE) queue.pop_front();
}

}  // namespace Orvane::SDK
