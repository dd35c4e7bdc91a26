#pragma once
#include <cstdint>

namespace Music {

// A tempo point: from Time (ms) on the song runs at BPM beats per minute.
struct BeatData {
    int32_t Time = 0;
    double BPM = 0;
};

}  // namespace Music
