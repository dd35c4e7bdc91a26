#pragma once
// What the ad network tells of one impression. `impressionId` is always set, also when the
// network has no data for it (`hasData` false): a listener that hears of the same impression
// twice (on the main thread and again on the network's own thread) can tell.
#include <optional>
#include <string>

namespace engine::online {

struct AdImpressionData {
    std::string impressionId;
    bool hasData = true;
    std::string adUnitId;
    std::string adUnitName;
    std::string adUnitFormat;
    std::string currency;
    std::optional<double> publisherRevenue;
    std::string networkName;
    std::string networkPlacementId;
    std::optional<int> adGroupPriority;
    std::string country;  // upper case, as networks give it
    std::string precision;
};

}  // namespace engine::online
