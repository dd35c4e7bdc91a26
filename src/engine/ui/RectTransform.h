#pragma once
// The rectangle of an interface object, relative to its parent's rectangle.
//
// The object's Transform still holds its position, rotation and scale; this
// component holds the anchors, pivot, size and anchored position that place it:
//
//   width  = parent width * (anchorMax.x - anchorMin.x) + sizeDelta.x   (height alike)
//   rect   = (-pivot.x * width, -pivot.y * height, width, height)   in its own space
//   localPosition.x = parent.xMin + parent.width * lerp(anchorMin.x, anchorMax.x, pivot.x)
//                     + anchoredPosition.x                           (y alike; z kept)
//
// The rectangle is computed from the parent's whenever it is asked for. Setters
// write the Transform's local position at once; the layout pass of the canvas
// writes it again each frame (the parent's rectangle may have changed). When other
// code moved the Transform itself since the last write, the anchored position takes
// that move over first, so both views of the position stay one.
//
// The root of a canvas is sized and placed by its Canvas.
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Rect.h"

namespace engine {

class Canvas;

class RectTransform : public Component {
    DG_COMPONENT("RectTransform")
public:
    enum class Axis { Horizontal = 0, Vertical = 1 };
    enum class Edge { Left, Right, Top, Bottom };

    template <class V>
    void Fields(V& v) {
        v("anchorMin", anchorMin_);
        v("anchorMax", anchorMax_);
        v("pivot", pivot_);
        v("anchoredPosition", anchoredPosition_);
        v("sizeDelta", sizeDelta_);
    }

    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const;
    Vec2 sizeDelta() const { return sizeDelta_; }
    void SetAnchorMin(Vec2 v);
    void SetAnchorMax(Vec2 v);
    void SetAnchors(Vec2 min, Vec2 max);
    void SetPivot(Vec2 v);
    void SetAnchoredPosition(Vec2 v);
    void SetSizeDelta(Vec2 v);
    // One component of the above, by axis (layout controllers set axes one at a time).
    void SetAnchorAxis(int axis, float min, float max);
    void SetSizeDeltaAxis(int axis, float v);
    void SetAnchoredPositionAxis(int axis, float v);

    // In its own space (origin at the pivot).
    Rect rect() const;
    // The same for a given parent rectangle.
    Rect RectFor(const Rect& parentRect) const;
    // The parent's rectangle in the parent's space; the canvas's for a canvas root,
    // zero for an object with no rectangle above it.
    Rect ParentRect() const;
    RectTransform* parentRectTransform() const;

    // Keeps the anchors and changes sizeDelta so that the size on the axis is `size`.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    // Anchors to one parent edge at distance inset with the given size.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 out[4]) const;
    void GetLocalCorners(Vec3 out[4]) const;
    // Axis-aligned bounds of the world corners (x, y).
    Rect WorldRect() const;

    // Writes the Transform's local position from the anchored position and the
    // parent's rectangle (the layout pass; setters call it themselves).
    void ApplyPosition() { ApplyPosition(ParentRect()); }
    void ApplyPosition(const Rect& parentRect);

    // The canvas root: placed and sized by its canvas, not by anchors.
    void SetDrivenByCanvas(bool on) { drivenByCanvas_ = on; }
    bool drivenByCanvas() const { return drivenByCanvas_; }

private:
    void AdoptExternalMove() const;
    Vec2 anchorMin_{0.5f, 0.5f};
    Vec2 anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    mutable Vec2 anchoredPosition_{0, 0};
    Vec2 sizeDelta_{100, 100};
    mutable bool written_ = false;
    mutable Vec2 writtenPosition_;
    bool drivenByCanvas_ = false;
};

}  // namespace engine
