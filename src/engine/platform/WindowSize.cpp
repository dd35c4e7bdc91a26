/*
 * Splits the text at its first "x" and parses both halves strictly, storing nothing until both
 * have passed.
 */
#include "engine/platform/WindowSize.h"

#include <charconv>

namespace engine {

bool ParseWindowSize(std::string_view text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto number = [](std::string_view s, int& out) {
        int v = 0;
        auto r = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars stops quietly at the first non-digit, so the end pointer must be checked:
        // "540x960x2" fails on "960x2".
        if (r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 1 || v > 8192) return false;
        out = v;
        return true;
    };
    int w = 0, h = 0;
    if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
    width = w;
    height = h;
    return true;
}

}  // namespace engine
