/*
 * Turns the waiting analytics events into an object image and back. Writing makes one object per
 * event and wraps them in a generic list; reading unpacks the list and rebuilds the events in the
 * same order. The read gives up on the first item that is not an event or has a member of the
 * wrong kind, so a caller never gets a queue cut short at a bad item.
 */
#include "services/analytics/TrackingQueueImage.h"

#include "engine/data/NrbfList.h"
#include "services/config/ObjectImageFields.h"

namespace Orvane::SDK {

namespace {

using engine::NrbfValue;
using namespace Orvane::ObjectImage;

// Lets an empty string be recorded as null; ReadString turns the null back into an empty string,
// so the round trip gives the same event.
std::optional<std::string> Absent(const std::string& s) {
    return s.empty() ? std::nullopt : std::optional<std::string>(s);
}

// ReadEvent looks the members up by these same names. A name changed on one side only raises no
// error: the member counts as missing and keeps its default.
NrbfValue EventImage(const TrackingEvent& e) {
    NrbfValue v = NrbfValue::Object(TrackingQueueImage::CLASS_NAME, kLibrary);
    AddString(v, "eventName", e.eventName);
    AddOptionalString(v, "value", Absent(e.value));
    AddInt64(v, "timeInMs", e.timeInMs);
    AddString(v, "id", e.id);
    AddString(v, "cfgId", e.cfgId);
    AddString(v, "appVersion", e.appVersion);
    AddOptionalString(v, "level", Absent(e.level));
    return v;
}

bool ReadEvent(const NrbfValue& v, TrackingEvent& e, std::string* error) {
    // The chain stops at the first refusal, so the error tells of that member. The event may be
    // half filled by then, and the caller must drop it.
    return IsObjectOf(v, TrackingQueueImage::CLASS_NAME, error) &&
           ReadString(v, "eventName", e.eventName, error) && ReadString(v, "value", e.value, error) &&
           ReadInt64(v, "timeInMs", e.timeInMs, error) && ReadString(v, "id", e.id, error) &&
           ReadString(v, "cfgId", e.cfgId, error) && ReadString(v, "appVersion", e.appVersion, error) &&
           ReadString(v, "level", e.level, error);
}

}  // namespace

NrbfValue TrackingQueueImage::ToImage(const std::vector<TrackingEvent>& events) {
    std::vector<NrbfValue> items;
    items.reserve(events.size());
    for (const TrackingEvent& e : events) items.push_back(EventImage(e));
    // The element type is stated here rather than taken from an item, so an empty queue still
    // gives a properly typed list.
    return engine::NrbfList::Make(engine::NrbfType::Class(CLASS_NAME, kLibrary), std::move(items));
}

std::optional<std::vector<TrackingEvent>> TrackingQueueImage::FromImage(const NrbfValue& image,
                                                                        std::string* error) {
    auto items = engine::NrbfList::Items(image, error);
    if (!items) return std::nullopt;
    std::vector<TrackingEvent> events;
    events.reserve(items->size());
    for (const NrbfValue& item : *items) {
        // A lost slot in the list is skipped; the rest of the queue is still good.
        if (item.IsNull()) continue;
        // A fresh event for each item: a member missing from the image keeps its default instead
        // of the value of the event before.
        TrackingEvent e;
        if (!ReadEvent(item, e, error)) return std::nullopt;
        events.push_back(std::move(e));
    }
    return events;
}

}  // namespace Orvane::SDK
