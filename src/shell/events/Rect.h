#pragma once
// A rectangle: minimum corner and size.
// It lives with the event channels until the engine's interface toolkit has one.
namespace engine {

struct Rect {
    float x = 0;  // x min
    float y = 0;  // y min
    float width = 0;
    float height = 0;
    bool operator==(const Rect&) const = default;
};

}  // namespace engine
