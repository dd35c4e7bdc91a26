/*
 * Gives the haptic feedback kinds fixed 32-bit numbers, 0 to 6.
 */
#pragma once
#include <cstdint>

// Haptic feedback kinds.
enum class UIFeedbackType : int32_t {
    Selection = 0,
    ImpactLight = 1,
    ImpactMedium = 2,
    ImpactHeavy = 3,
    Success = 4,
    Warning = 5,
    Error = 6,
};
