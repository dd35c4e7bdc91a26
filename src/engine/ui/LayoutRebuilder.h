#pragma once
// The layout pass over one canvas (Canvas::UpdateLayout runs it once a frame before
// drawing and before the event system's raycasts): first every layout controller
// sets widths, top down, then every one sets heights (a wrapped text's height
// depends on the width it was given), then every rectangle writes its Transform's
// position from its anchors. Inactive branches are skipped.
namespace engine {

class RectTransform;
struct Rect;

class LayoutRebuilder {
public:
    static void Run(RectTransform& root);

private:
    static void SetLayout(RectTransform& rt, int axis);
    static void ApplyPositions(RectTransform& rt, const Rect& parentRect);
};

}  // namespace engine
