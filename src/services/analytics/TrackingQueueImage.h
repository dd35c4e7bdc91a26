#pragma once
// The analytics queue file "tracking.bin": an object image of one generic list of
// "Orvane.SDK.TrackingEvent" in queue order, each with its members in field order. An
// empty value or level is recorded as null (an absent one), and read back as empty.
#include <optional>
#include <string>
#include <vector>

#include "engine/data/NrbfValue.h"
#include "services/analytics/TrackingEvent.h"

namespace Orvane::SDK {

class TrackingQueueImage {
public:
    static constexpr const char* CLASS_NAME = "Orvane.SDK.TrackingEvent";

    static engine::NrbfValue ToImage(const std::vector<TrackingEvent>& events);
    // Nothing, with the reason, when the value is not such a list.
    static std::optional<std::vector<TrackingEvent>> FromImage(const engine::NrbfValue& image,
                                                               std::string* error = nullptr);
};

}  // namespace Orvane::SDK
