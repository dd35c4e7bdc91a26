/*
 * Computes rectangles on demand from the parents above, and keeps the anchored position in step
 * with the Transform's local position. The setters for anchors, pivot, size and position share one
 * path: AdoptExternalMove takes in any move made on the Transform directly, the field changes, and
 * ApplyPosition writes the result back. For a rectangle driven by its canvas, the parent's size
 * counts as zero and ApplyPosition leaves the Transform alone.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Object.h"
#include "engine/ui/Canvas.h"

namespace engine {

DG_REGISTER_COMPONENT(RectTransform)

namespace {
float Lerp(float a, float b, float t) { return a + (b - a) * t; }
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

RectTransform* RectTransform::parentRectTransform() const {
    Object* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const {
    if (RectTransform* p = parentRectTransform()) return p->rect();
    return {};
}

// Recursive: ParentRect asks the parent for its own rect(), and so on up to a canvas-driven
// rectangle or an object with no rectangle above it. The layout pass avoids the climb by handing
// known parent rectangles to RectFor.
Rect RectTransform::rect() const { return RectFor(drivenByCanvas_ ? Rect{} : ParentRect()); }

Rect RectTransform::RectFor(const Rect& parentRect) const {
    Rect pr = drivenByCanvas_ ? Rect{} : parentRect;
    // With a parent 400 wide, anchors at 0 and 1 and a sizeDelta of -20, the width is 380; a pivot
    // of 0.5 then puts the left edge at -190. A canvas-driven rectangle is simply sizeDelta in
    // size.
    float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
    float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
    return {-pivot_.x * w, -pivot_.y * h, w, h};
}

void RectTransform::AdoptExternalMove() const {
    // Until the first write there is no position to compare with, so the Transform's initial
    // position is not mistaken for a move.
    if (!written_ || !gameObject()) return;
    Vec3 lp = gameObject()->transform().localPosition();
    if (lp.x != writtenPosition_.x || lp.y != writtenPosition_.y) {
        // If 30 was written and the Transform now stands at 45, the anchored position grows by 15.
        // Recording the new position as written keeps the same move from being added again on the
        // next call.
        anchoredPosition_ += Vec2{lp.x, lp.y} - writtenPosition_;
        writtenPosition_ = {lp.x, lp.y};
    }
}

Vec2 RectTransform::anchoredPosition() const {
    AdoptExternalMove();
    return anchoredPosition_;
}

void RectTransform::ApplyPosition(const Rect& pr) {
    if (drivenByCanvas_ || !gameObject()) return;
    AdoptExternalMove();
    // The pivot picks a point between the two anchors. A parent from x = -200 with width 400,
    // anchors 0 and 1 and pivot 0.5 give -200 + 400 * 0.5 = 0.
    Vec2 ref{pr.x + pr.width * Lerp(anchorMin_.x, anchorMax_.x, pivot_.x),
             pr.y + pr.height * Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
    Vec2 target = ref + anchoredPosition_;
    Transform& t = gameObject()->transform();
    Vec3 lp = t.localPosition();
    if (lp.x != target.x || lp.y != target.y) t.SetLocalPosition({target.x, target.y, lp.z});
    written_ = true;
    writtenPosition_ = target;
}

void RectTransform::SetAnchorMin(Vec2 v) {
    AdoptExternalMove();
    anchorMin_ = v;
    ApplyPosition();
}
void RectTransform::SetAnchorMax(Vec2 v) {
    AdoptExternalMove();
    anchorMax_ = v;
    ApplyPosition();
}
void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
    AdoptExternalMove();
    anchorMin_ = min;
    anchorMax_ = max;
    ApplyPosition();
}
void RectTransform::SetPivot(Vec2 v) {
    AdoptExternalMove();
    pivot_ = v;
    ApplyPosition();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
    // Has to come before the assignment. ApplyPosition adopts moves too, and a pending move of 15
    // would otherwise be added to the new value, turning 100 into 115.
    AdoptExternalMove();
    anchoredPosition_ = v;
    ApplyPosition();
}
void RectTransform::SetSizeDelta(Vec2 v) {
    AdoptExternalMove();
    sizeDelta_ = v;
    ApplyPosition();
}
void RectTransform::SetAnchorAxis(int axis, float min, float max) {
    AdoptExternalMove();
    At(anchorMin_, axis) = min;
    At(anchorMax_, axis) = max;
    ApplyPosition();
}
void RectTransform::SetSizeDeltaAxis(int axis, float v) {
    AdoptExternalMove();
    At(sizeDelta_, axis) = v;
    ApplyPosition();
}
void RectTransform::SetAnchoredPositionAxis(int axis, float v) {
    // Adopting first also preserves an outside move on the other axis, which this call does not
    // set.
    AdoptExternalMove();
    At(anchoredPosition_, axis) = v;
    ApplyPosition();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    int a = static_cast<int>(axis);
    Rect pr = ParentRect();
    float parentSize = a == 0 ? pr.width : pr.height;
    // The size formula solved for sizeDelta: for a size of 250 in a parent of 400 with anchors at
    // 0 and 0.5, it is 250 - 200 = 50.
    SetSizeDeltaAxis(a, size - parentSize * (At(anchorMax_, a) - At(anchorMin_, a)));
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    // Right and top are the high ends of their axes, where the anchor is 1 and an inset runs in
    // the negative direction.
    bool end = edge == Edge::Top || edge == Edge::Right;
    float anchor = end ? 1.0f : 0.0f;
    AdoptExternalMove();
    At(anchorMin_, axis) = anchor;
    At(anchorMax_, axis) = anchor;
    At(sizeDelta_, axis) = size;
    float p = At(pivot_, axis);
    // The pivot is what gets positioned, so its distance from the edge is added to the inset.
    // Inset 10, size 40 and pivot 0.25 give 20 from the left or bottom, and -40 from the right or
    // top.
    At(anchoredPosition_, axis) = end ? -inset - size * (1 - p) : inset + size * p;
    ApplyPosition();
}

void RectTransform::GetLocalCorners(Vec3 out[4]) const {
    Rect r = rect();
    out[0] = {r.xMin(), r.yMin(), 0};
    out[1] = {r.xMin(), r.yMax(), 0};
    out[2] = {r.xMax(), r.yMax(), 0};
    out[3] = {r.xMax(), r.yMin(), 0};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    GetLocalCorners(out);
    const Mat4& m = transform().localToWorldMatrix();
    for (int i = 0; i < 4; i++) out[i] = m.MultiplyPoint3x4(out[i]);
}

Rect RectTransform::WorldRect() const {
    Vec3 c[4];
    GetWorldCorners(c);
    // Starts from a real corner, as starting from zero would stretch the bounds to the origin. All
    // four corners are compared because rotation can make any of them the outermost; a 100 x 100
    // square turned by 45 degrees has bounds about 141 wide.
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (int i = 1; i < 4; i++) {
        x0 = std::min(x0, c[i].x);
        x1 = std::max(x1, c[i].x);
        y0 = std::min(y0, c[i].y);
        y1 = std::max(y1, c[i].y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

}  // namespace engine
