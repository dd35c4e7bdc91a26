#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "gameplay/music/HitType.h"

namespace Music {

// One note of a beatmap. isActive starts true; the driving level clears it once the note has
// been placed on the track or taken into a hold line, so the note walk passes it over.
class HitObject {
public:
    int32_t Time = 0;  // ms from the start of the song's audio
    HitType Type = HitType::point;
    float Lane = 0;  // 0 is the leftmost lane; fractions lie between lanes
    int32_t Index = 0;
    std::string Parameters;  // empty when the line has no fifth field
    bool isActive = true;

    void SetActive(bool active);
    bool IsActive() const;
    // True when Parameters contains text anywhere ("end" closes a hold line, so "weekend" does too).
    bool HasParameter(std::string_view text) const;
};

}  // namespace Music
