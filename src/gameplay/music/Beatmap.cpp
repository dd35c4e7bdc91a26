/*
 * Answers timing questions about a chart: the beat length at a time, the note at a time, and the
 * times of hold markers given in beats. The lookups are binary searches that rely on ascending
 * lists and do not check the order.
 */
#include "gameplay/music/Beatmap.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "gameplay/music/BeatmapNumber.h"

namespace Music {

// Milliseconds per beat: 120 BPM gives 500.
double Beatmap::GetBeatLengthFromBPM(double bpm) { return 60000.0 / bpm; }

double Beatmap::GetBeatLength(int32_t time) const {
    if (beats.empty()) return 0.0;
    if (time <= beats.front().Time) return GetBeatLengthFromBPM(beats.front().BPM);
    // With both ends handled here, the search below finds neither the first point nor the end, so
    // std::prev is valid.
    if (time >= beats.back().Time) return GetBeatLengthFromBPM(beats.back().BPM);
    // Last point at or before time: the one before the first point after it.
    auto after = std::upper_bound(beats.begin(), beats.end(), time,
                                  [](int32_t t, const BeatData& b) { return t < b.Time; });
    return GetBeatLengthFromBPM(std::prev(after)->BPM);
}

HitObject* Beatmap::FindHitObject(int32_t time) {
    // Casting const away is allowed because this overload is called on a non-const chart.
    return const_cast<HitObject*>(std::as_const(*this).FindHitObject(time));
}

const HitObject* Beatmap::FindHitObject(int32_t time) const {
    auto it = std::lower_bound(hitObjects.begin(), hitObjects.end(), time,
                               [](const HitObject& h, int32_t t) { return h.Time < t; });
    // The search stops at the first note not earlier than time. With notes at 1000, 1500 and 1500,
    // asking for 1500 gives the first of the pair; asking for 1200 also stops there and is
    // rejected.
    if (it == hitObjects.end() || it->Time != time) return nullptr;
    return &*it;
}

std::optional<std::vector<int32_t>> Beatmap::ParseHoldMarkers(
    int32_t startTime, std::span<const std::string_view> tokens) const {
    // Read once at the start, so a tempo change during the hold does not shift its markers.
    const double beatLength = GetBeatLength(startTime);
    std::vector<int32_t> times;
    times.reserve(tokens.size());
    for (std::string_view token : tokens) {
        std::optional<double> beatsAhead = BeatmapNumber::ParseDouble(token);
        if (!beatsAhead) return std::nullopt;
        // From 1000 ms at 120 BPM, the token "1.5" gives 1000 + 500 × 1.5 = 1750.
        const double t = std::trunc(startTime + beatLength * *beatsAhead);
        // The range test also keeps the cast below defined.
        if (!(t >= std::numeric_limits<int32_t>::min() && t <= std::numeric_limits<int32_t>::max())) {
            // NaN fails both comparisons, so the negated test catches it too. One bad token
            // discards the whole list.
            return std::nullopt;
        }
        times.push_back(static_cast<int32_t>(t));
    }
    return times;
}

}  // namespace Music
