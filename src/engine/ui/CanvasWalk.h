#pragma once
// Visits the graphics of a canvas in drawing order (depth first, parents before
// children, components in listed order) with what the branch above says: the clip
// rectangle of the masks above (world units), the canvas groups' alpha and whether
// they let pointers through. Inactive objects and disabled graphics are skipped.
// Drawing and raycasts both walk this way, so what is hit is what is seen.
#include <functional>

#include "engine/core/Rect.h"

namespace engine {

class Canvas;
class Graphic;
class Object;

class CanvasWalk {
public:
    struct State {
        Rect clip;
        float alpha = 1;
        bool raycasts = true;
    };
    using Visitor = std::function<void(Graphic&, const State&)>;
    static void Visit(Canvas& canvas, const Visitor& visitor);

private:
    static void VisitObject(Object& o, State state, const Visitor& visitor);
};

}  // namespace engine
