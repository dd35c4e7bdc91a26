#pragma once
#include <cstdint>

namespace Music {

// The kind of a note; the names are the ones the beatmap text uses ("point", "line", "obstacle").
enum class HitType : int32_t { point = 0, line = 1, obstacle = 2 };

}  // namespace Music
