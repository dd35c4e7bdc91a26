/*
 * Groups queued analytics events under one description of the device, so that a single request
 * body carries them all.
 */
#pragma once
#include <string>
#include <vector>

#include "services/analytics/TrackingEvent.h"
#include "services/endpoints/TrackingEventFields.h"

namespace Orvane::SDK {

// Body of one analytics batch: the device's description and 1 to 5 events in queue order.
struct TrackingMessage {
    static constexpr const char* SDK_VERSION = "0.1.4";
    // The vector itself does not enforce this; whoever fills subMessages keeps to it, so seven
    // events need two messages.
    static constexpr size_t MAX_EVENTS = 5;

    std::string bundleId;
    std::string country;
    std::string device;
    std::string platform;
    std::string ovUid;
    std::string osVersion;
    std::string ovSdkVersion = SDK_VERSION;
    std::vector<TrackingEvent> subMessages;

    template <class V>
    void Fields(V& v) {
        v("bundleId", bundleId);
        v("country", country);
        v("device", device);
        v("platform", platform);
        v("ovUid", ovUid);
        v("osVersion", osVersion);
        v("ovSdkVersion", ovSdkVersion);
        // Each element is written by the free function RecordFields from TrackingEventFields.h.
        v("subMessages", subMessages);
    }
};

}  // namespace Orvane::SDK
