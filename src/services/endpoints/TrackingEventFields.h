#pragma once
// The JSON form of an analytics event inside a batch: its fields in declaration order.
#include "services/analytics/TrackingEvent.h"

namespace Orvane::SDK {

template <class V>
void RecordFields(V& v, TrackingEvent& e) {
    v("eventName", e.eventName);
    v("value", e.value);
    v("timeInMs", e.timeInMs);
    v("id", e.id);
    v("cfgId", e.cfgId);
    v("appVersion", e.appVersion);
    v("level", e.level);
}

}  // namespace Orvane::SDK
