/*
 * Holds one ad-impression report as plain values and lists them, key by key, for the JSON writer
 * through Fields.
 */
#pragma once
#include <string>

namespace Orvane::SDK {

// Body of one ad-impression report.
struct TrackingImpressionEvent {
    std::string adUnitId;
    std::string adUnitName;
    std::string adUnit;  // the ad format
    std::string currency;
    double revenue = 0;
    std::string adNetwork;
    std::string placement;
    int adgroupPriority = 0;
    std::string country;
    std::string precision;
    int impressions = 0;
    std::string date;
    // A double holds present-day values, around 1.7e12, exactly; a 32-bit int would overflow.
    double timestamp = 0;  // milliseconds since 1970-01-01 UTC
    std::string advertisingId;
    std::string advertisingIdType;
    std::string userId;
    std::string mediation;
    std::string platform;
    std::string bundleId;

    // The order of the calls is the order of the keys in the body, and a member without a line
    // here never reaches the service. Members left unset go out with their defaults, an empty
    // string or 0.
    template <class V>
    void Fields(V& v) {
        v("adUnitId", adUnitId);
        v("adUnitName", adUnitName);
        v("adUnit", adUnit);
        v("currency", currency);
        v("revenue", revenue);
        v("adNetwork", adNetwork);
        v("placement", placement);
        v("adgroupPriority", adgroupPriority);
        v("country", country);
        v("precision", precision);
        v("impressions", impressions);
        v("date", date);
        v("timestamp", timestamp);
        v("advertisingId", advertisingId);
        v("advertisingIdType", advertisingIdType);
        v("userId", userId);
        v("mediation", mediation);
        v("platform", platform);
        v("bundleId", bundleId);
    }
};

}  // namespace Orvane::SDK
