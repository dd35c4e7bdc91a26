// Beatmap texts come from song bundles and from the editor's files: any bytes must give either a
// refusal or a map that the level can play without hanging or overflowing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <unordered_map>

#include "engine/core/Log.h"
#include "gameplay/music/BeatmapReader.h"

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// What the level relies on once a read succeeded.
void CheckPlayable(const Music::Beatmap& map) {
    using Music::BeatmapReader;
    Require(!map.beats.empty() && !map.hitObjects.empty() && !map.tracks.empty());
    Require(map.leadInTime >= BeatmapReader::MIN_LEAD_IN_TIME);
    Require(map.leadInTime <= BeatmapReader::MAX_LEAD_IN_TIME);
    Require(map.numEvents == static_cast<int32_t>(map.events.size()));
    for (const auto& b : map.beats) {
        Require(b.BPM >= BeatmapReader::MIN_BPM && b.BPM <= BeatmapReader::MAX_BPM);
        Require(std::isfinite(map.GetBeatLength(b.Time)));
    }
    Require(map.tracks.back().Count >= 1);
    for (const auto& t : map.tracks) {
        Require(t.Count >= 1 && !t.Name.empty() && t.Name != "." && t.Name != "..");
        Require(t.Name.find_first_of(std::string_view("/\\\0", 3)) == std::string::npos);
    }
    // Hold lines as the driving level forms them: consecutive notes stay within the bounds.
    struct Open {
        int32_t time;
        float lane;
    };
    std::unordered_map<int32_t, Open> open;
    for (const auto& n : map.hitObjects) {
        Require(std::isfinite(n.Lane) && n.IsActive());
        (void)map.FindHitObject(n.Time);
        if (n.Type != Music::HitType::line) continue;
        auto it = open.find(n.Index);
        if (it == open.end()) {
            open.emplace(n.Index, Open{n.Time, n.Lane});
            continue;
        }
        Require(std::llabs(int64_t{n.Time} - it->second.time) <= BeatmapReader::MAX_HOLD_LINE_GAP_MS);
        Require(std::fabs(double{n.Lane} - it->second.lane) <= BeatmapReader::MAX_HOLD_LINE_LANE_STEP);
        if (n.HasParameter("end")) {
            open.erase(it);
        } else {
            it->second = Open{n.Time, n.Lane};
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::SetStderr(false);  // every refusal logs a line; keep the fuzzer's output readable
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Music::Beatmap map;
    Music::BeatmapReader reader([](std::string_view name) { return name == "checkpoint"; });
    if (reader.Read(text, map)) {
        CheckPlayable(map);
    } else {
        Require(!reader.GetError().empty());
    }
    return 0;
}
