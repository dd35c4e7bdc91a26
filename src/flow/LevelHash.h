#pragma once
#include <cstdint>

// A level name's MD5 digest as two unsigned halves: low is digest bytes 0 to 7 read
// little-endian, high bytes 8 to 15. Ordered by high, then low.
struct LevelHash {
    uint64_t low = 0;
    uint64_t high = 0;
    bool operator==(const LevelHash&) const = default;
    bool operator<(const LevelHash& o) const { return high != o.high ? high < o.high : low < o.low; }
};
