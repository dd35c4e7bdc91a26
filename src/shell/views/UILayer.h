#pragma once
#include <cstdint>

// The view layers; the splash uses OVERLAY, every other screen FOREGROUND.
enum class UILayer : int32_t { BACKGROUND = 0, FOREGROUND = 1, OVERLAY = 2, COUNT = 3 };
