#pragma once
#include <cstdint>
#include <string>

namespace Music {

// A run of Count consecutive road pieces of the segment template Name; the last run of a map
// repeats without end.
struct TrackData {
    std::string Name;
    int32_t Count = 0;
};

}  // namespace Music
