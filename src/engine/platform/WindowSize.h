#pragma once
// The "--size WxH" option of the programs that open a window: a width and height in pixels.
#include <string_view>

namespace engine {

// False (and width, height untouched) unless text is two whole numbers from 1 to 8192
// joined by "x".
bool ParseWindowSize(std::string_view text, int& width, int& height);

}  // namespace engine
