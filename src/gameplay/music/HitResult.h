#pragma once
#include <cstdint>

namespace Music {

// How well a target was hit; produced by the targets, scored by the level, shown by the HUD.
enum class HitResult : int32_t { None = 0, Good = 1, Normal = 2, Bad = 3 };

}  // namespace Music
