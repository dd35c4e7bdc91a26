#pragma once
// Tempo points as a beatmap writes them (start time in ms, beats per minute), turned
// into a beat clock: beat 0 is the first point's time, and each point starts where the
// beats of the one before it end. Times before the first point run at its tempo.
#include <optional>
#include <string>
#include <vector>

namespace Content {

class TempoMap {
public:
    struct Point {
        double timeMs = 0;
        double bpm = 120;
        double beat = 0;  // beat number at timeMs
    };

    // Null, with the reason, when there are no points, a tempo is not positive or the
    // times do not rise.
    static std::optional<TempoMap> Make(const std::vector<std::pair<double, double>>& timeBpm,
                                        std::string* error = nullptr);

    double SecondsAt(double beat) const;
    double BeatAt(double seconds) const;
    double BpmAtBeat(double beat) const;
    const std::vector<Point>& Points() const { return points_; }

private:
    std::vector<Point> points_;
};

}  // namespace Content
