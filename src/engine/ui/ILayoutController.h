#pragma once
// Implemented by components that size or place rectangles in the layout pass:
// layout groups place their children, size fitters their own rectangle. Within an
// object, the ones that control their own rectangle run first. Axis 0 is the
// horizontal pass (run over the whole canvas first), 1 the vertical.
namespace engine {

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayout(int axis) = 0;
    virtual bool controlsSelf() const { return false; }
};

}  // namespace engine
