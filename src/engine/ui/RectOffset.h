#pragma once
// Padding inside a rectangle, in canvas units.
namespace engine {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    template <class V>
    void Fields(V& v) {
        v("left", left);
        v("right", right);
        v("top", top);
        v("bottom", bottom);
    }
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

}  // namespace engine
