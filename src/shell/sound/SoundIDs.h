#pragma once
#include <cstdint>

// The interface sound effects: indices into the sound system's clip table.
enum class SoundIDs : int32_t {
    EMPTY = -1,
    SFX_VIDOR_BRAND = 0,
    SFX_SELECT = 1,
    WIN = 2,
    LOSE = 3,
    SFX_BACK = 4,
    SFX_RETRY = 5,
    SFX_SONG_START = 6,
    SFX_UNLOCK = 7,
};
