/*
 * Converts between seconds and beats across tempo changes. Make checks the points and gives each
 * its starting beat; the lookups then find the last point at or before the query and work from its
 * tempo. They index points_ without a check, relying on Make to have refused an empty list.
 */
#include "content/TempoMap.h"

#include <cmath>

namespace Content {

std::optional<TempoMap> TempoMap::Make(const std::vector<std::pair<double, double>>& timeBpm,
                                       std::string* error) {
    auto fail = [&](std::string why) -> std::optional<TempoMap> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (timeBpm.empty()) return fail("no tempo point");
    TempoMap map;
    for (size_t i = 0; i < timeBpm.size(); i++) {
        auto [t, bpm] = timeBpm[i];
        if (!std::isfinite(t) || !std::isfinite(bpm) || bpm <= 0) return fail("bad tempo point");
        Point p{t, bpm, 0};
        if (i > 0) {
            const Point& prev = map.points_.back();
            if (t <= prev.timeMs) return fail("tempo point times must rise");
            // Elapsed minutes times the earlier tempo: from beat 0 at 120 bpm, a point 30000 ms
            // later starts at 0.5 * 120 = beat 60.
            p.beat = prev.beat + (t - prev.timeMs) / 60000.0 * prev.bpm;
        }
        map.points_.push_back(p);
    }
    return map;
}

double TempoMap::SecondsAt(double beat) const {
    size_t i = 0;
    while (i + 1 < points_.size() && beat >= points_[i + 1].beat) i++;
    const Point& p = points_[i];
    return (p.timeMs + (beat - p.beat) * 60000.0 / p.bpm) / 1000.0;
}

double TempoMap::BeatAt(double seconds) const {
    double ms = seconds * 1000.0;
    size_t i = 0;
    while (i + 1 < points_.size() && ms >= points_[i + 1].timeMs) i++;
    const Point& p = points_[i];
    return p.beat + (ms - p.timeMs) / 60000.0 * p.bpm;
}

double TempoMap::BpmAtBeat(double beat) const {
    size_t i = 0;
    while (i + 1 < points_.size() && beat >= points_[i + 1].beat) i++;
    return points_[i].bpm;
}

}  // namespace Content
