#pragma once
#include <cstdint>
#include <string>

namespace Orvane::SDK {

// One analytics event.
struct TrackingEvent {
    std::string eventName;
    std::string value;
    int64_t timeInMs = 0;  // Unix milliseconds, UTC
    std::string id;        // session id
    std::string cfgId;
    std::string appVersion;
    std::string level;
};

}  // namespace Orvane::SDK
