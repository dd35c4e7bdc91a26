/*
 * Chooses between cross-faded music and pooled sound effects.
 */
#pragma once
#include <cstdint>

enum class SoundType : int32_t { MUSIC = 0, SFX = 1 };
