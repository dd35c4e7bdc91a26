#pragma once
// The layout pass over one canvas (Canvas::UpdateLayout runs it once a frame before
// drawing and before the event system's raycasts): first every layout controller
// sets widths, top down, then every one sets heights (a wrapped text's height
// depends on the width it was given), then every rectangle writes its Transform's
// position from its anchors. Inactive branches are skipped.
//
// The rectangles are listed once, top down, and the three passes go over that list:
// controllers only size and place the rectangles below them, they do not change which
// ones there are, and walking the tree three times asked every object for its
// components three times.
#include <vector>

#include "engine/core/Rect.h"

namespace engine {

class RectTransform;

class LayoutRebuilder {
public:
    static void Run(RectTransform& root);

private:
    struct Node {
        RectTransform* rect;
        int parent;       // index in the list; -1 for the root
        bool controlled;  // has a layout controller
    };
    struct Lists {
        std::vector<Node> nodes;  // top down: parents before their children
        std::vector<Rect> rects;  // each node's own rectangle
    };
    static void List(RectTransform& rt, int parent, std::vector<Node>& out);
    static void SetLayout(const std::vector<Node>& nodes, int axis);
    static void ApplyPositions(Lists& lists, const Rect& rootParentRect);
};

}  // namespace engine
