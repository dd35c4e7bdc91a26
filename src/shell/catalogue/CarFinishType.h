#pragma once
#include <cstdint>

// Paint finish of a car.
enum class CarFinishType : int32_t { STANDARD = 0, METALLIC = 1, MATTE = 2 };
