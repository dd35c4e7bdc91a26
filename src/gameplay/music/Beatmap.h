#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "gameplay/music/BeatData.h"
#include "gameplay/music/EventData.h"
#include "gameplay/music/HitObject.h"
#include "gameplay/music/TrackData.h"

namespace Music {

// The chart of one song at one difficulty, as BeatmapReader fills it: every list in file order,
// never sorted. A level owns one and reads one text into it once.
class Beatmap {
public:
    std::vector<BeatData> beats;
    std::vector<HitObject> hitObjects;
    std::vector<EventData> hitEvents;  // events the level declared hit events ("checkpoint")
    std::vector<EventData> events;     // all other timed events
    std::vector<TrackData> tracks;
    int32_t leadInTime = 0;  // ms
    int32_t numEvents = 0;   // the count of `events`

    static double GetBeatLengthFromBPM(double bpm);

    // Beat length (ms) of the tempo point in force at time: the first point up to its time, the
    // last one from its time on. The points must be in ascending time order. 0 without any
    // tempo point (a read beatmap always has one).
    double GetBeatLength(int32_t time) const;

    // The first note whose Time equals time, by binary search; hitObjects must be in ascending
    // time order. Null when there is none.
    HitObject* FindHitObject(int32_t time);
    const HitObject* FindHitObject(int32_t time) const;

    // One time per token: startTime + the beat length at startTime × the token read as a number
    // of beats, truncated toward zero. Nothing when a token is not a number or a time would fall
    // outside the 32-bit range.
    std::optional<std::vector<int32_t>> ParseHoldMarkers(int32_t startTime,
                                                         std::span<const std::string_view> tokens) const;
};

}  // namespace Music
