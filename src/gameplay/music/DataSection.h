#pragma once
#include <cstdint>

namespace Music {

// The beatmap section that the reader is in; None before the first known header.
enum class DataSection : int32_t { None = 0, General = 1, Beats = 2, Notes = 3, Events = 4, Tracks = 5 };

}  // namespace Music
