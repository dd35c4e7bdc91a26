#pragma once
#include <cstdint>

// How a catalogue item is paid for.
enum class PriceType : int32_t {
    EMPTY = -1,
    FREE = 0,
    COIN = 1,   // a whole number of coins
    CASH = 2,   // bought in the store; the value is the store's text
    VIDEO = 3,  // watch a reward video
    VIP = 4,
};
