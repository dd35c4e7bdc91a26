/*
 * Moves a content rectangle under a viewport by dragging, by free motion after release and by
 * normalized position. OnBeginDrag stores where pointer and content were, OnDrag places the
 * content relative to these, and after OnEndDrag LateUpdate carries the motion on; it also invokes
 * onValueChanged. The limits rest on contentBounds_ and viewBounds_, so UpdateBounds must run
 * before CalculateOffset or a normalized position is worked out. velocity_ is measured while
 * dragging and used up after release.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

DG_REGISTER_COMPONENT(ScrollRect)

namespace {
// Turns a pull past an end into the smaller distance shown, which stays below viewSize however
// long the pull. With a view of 200, a pull of 100 gives (1 - 1 / 1.275) * 200, about 43.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize *
           Mathf::Sign(overStretching);
}
float& At(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }
}  // namespace

void ScrollRect::Awake() {
    if (!gameObject()->GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

void ScrollRect::OnDisable() {
    dragging_ = false;
    velocity_ = {};
}

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.Get()) return v;
    return gameObject()->GetComponent<RectTransform>();
}

void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    viewBounds_ = view ? view->rect() : Rect{};
    if (!view || !c) {
        contentBounds_ = {};
        return;
    }
    Vec3 corners[4];
    c->GetWorldCorners(corners);
    // Going through world space gives an upright box in the view's own space even when the content
    // is scaled or rotated against it.
    Mat4 toView = view->transform().worldToLocalMatrix();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (Vec3 w : corners) {
        Vec3 p = toView.MultiplyPoint3x4(w);
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    Rect b = Rect::MinMax(x0, y0, x1, y1);
    // Content smaller than the view behaves as if it filled it, around its pivot.
    Vec2 excess = viewBounds_.size() - b.size();
    // With a view 300 wide, content 200 wide and pivot 0.5, x moves down by 50 and the width
    // becomes 300. Content thus padded cannot leave a gap at both ends at once.
    Vec2 pivot = c->pivot();
    if (excess.x > 0) {
        b.x -= excess.x * pivot.x;
        b.width = viewBounds_.width;
    }
    if (excess.y > 0) {
        b.y -= excess.y * pivot.y;
        b.height = viewBounds_.height;
    }
    contentBounds_ = b;
}

// Returns the shift that brings the content, once moved by delta, back to the end it left. With a
// view from 0 to 100 and content from 0 to 300, a delta of 20 gives -20.
Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
    Vec2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vec2 mn = contentBounds_.min() + delta, mx = contentBounds_.max() + delta;
    if (horizontal) {
        if (mn.x > viewBounds_.xMin())
            offset.x = viewBounds_.xMin() - mn.x;
        else if (mx.x < viewBounds_.xMax())
            offset.x = viewBounds_.xMax() - mx.x;
    }
    if (vertical) {
        if (mx.y < viewBounds_.yMax())
            offset.y = viewBounds_.yMax() - mx.y;
        else if (mn.y > viewBounds_.yMin())
            offset.y = viewBounds_.yMin() - mn.y;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vec2 cur = c->anchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    if (p == cur) return;
    c->SetAnchoredPosition(p);
    UpdateBounds();
}

Vec2 ScrollRect::normalizedPosition() {
    UpdateBounds();
    Vec2 out;
    for (int a = 0; a < 2; a++) {
        float cs = a == 0 ? contentBounds_.width : contentBounds_.height;
        float vs = a == 0 ? viewBounds_.width : viewBounds_.height;
        float cmin = a == 0 ? contentBounds_.xMin() : contentBounds_.yMin();
        float vmin = a == 0 ? viewBounds_.xMin() : viewBounds_.yMin();
        // Nothing is hidden here, so the division below would be by zero. Otherwise content from
        // -50 to 250 in a view from 0 to 100 gives 50 / 200 = 0.25.
        if (cs <= vs)
            At(out, a) = vmin > cmin ? 1.0f : 0.0f;
        else
            At(out, a) = (vmin - cmin) / (cs - vs);
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vec2 p) {
    SetNormalizedPosition(0, p.x);
    SetNormalizedPosition(1, p.y);
}

void ScrollRect::SetNormalizedPosition(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c) return;
    // Rows added or texts changed this frame must count.
    Canvas::ForceUpdateCanvases();
    UpdateBounds();
    float cs = axis == 0 ? contentBounds_.width : contentBounds_.height;
    float vs = axis == 0 ? viewBounds_.width : viewBounds_.height;
    float cmin = axis == 0 ? contentBounds_.xMin() : contentBounds_.yMin();
    float vmin = axis == 0 ? viewBounds_.xMin() : viewBounds_.yMin();
    float hidden = cs - vs;
    // The inverse of normalizedPosition: 0.25 with 200 hidden puts the content's low edge 50 below
    // the view's. An axis closed to dragging can be set too, as SetContentAnchoredPosition is not
    // used.
    float targetMin = vmin - value * hidden;
    Vec2 pos = c->anchoredPosition();
    float newPos = At(pos, axis) + targetMin - cmin;
    if (std::fabs(At(pos, axis) - newPos) <= 0.01f) return;
    At(pos, axis) = newPos;
    c->SetAnchoredPosition(pos);
    At(velocity_, axis) = 0;
    UpdateBounds();
}

void ScrollRect::OnInitializePotentialDrag(UIPointerEventData& d) {
    if (d.button != PointerEventData::InputButton::Left) return;
    velocity_ = {};
}

void ScrollRect::OnBeginDrag(UIPointerEventData& d) {
    if (d.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    if (!view || !c) return;
    UpdateBounds();
    pointerStart_ = {};
    RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, d.position, pointerStart_);
    contentStart_ = c->anchoredPosition();
    dragging_ = true;
}

void ScrollRect::OnDrag(UIPointerEventData& d) {
    if (!dragging_ || d.button != PointerEventData::InputButton::Left || !isActiveAndEnabled()) return;
    RectTransform* view = viewRect();
    RectTransform* c = content.Get();
    if (!view || !c) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*view, d.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag, not from the last event, so the rubber band's
    // shortening does not add up.
    Vec2 position = contentStart_ + (local - pointerStart_);
    Vec2 offset = CalculateOffset(position - c->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        if (offset.x != 0) position.x -= RubberDelta(offset.x, viewBounds_.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, viewBounds_.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(UIPointerEventData& d) {
    if (d.button != PointerEventData::InputButton::Left) return;
    dragging_ = false;
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    UpdateBounds();
    float dt = Time::unscaledDeltaTime();
    Vec2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (!(offset == Vec2{}) || !(velocity_ == Vec2{}))) {
        Vec2 position = c->anchoredPosition();
        for (int a = 0; a < 2; a++) {
            float& v = At(velocity_, a);
            if (movementType == MovementType::Elastic && At(offset, a) != 0) {
                float speed = v;
                float smooth = std::max(elasticity, 0.0001f);
                At(position, a) = Mathf::SmoothDamp(At(position, a), At(position, a) + At(offset, a), speed,
                                                    smooth, std::numeric_limits<float>::infinity(), dt);
                if (std::fabs(speed) < 1) speed = 0;
                v = speed;
            } else if (inertia) {
                // The decay follows elapsed time, not the number of frames: at a rate of 0.135 a
                // speed of 1000 is down to 135 after one second. Speeds below 1 are cut to 0 to
                // end the motion.
                v *= std::pow(decelerationRate, dt);
                if (std::fabs(v) < 1) v = 0;
                At(position, a) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0) {
        // Smooths the speed so that one jerky frame does not decide the release: at dt 0.02 a
        // fifth of the difference is taken, from 0.1 up all of it. Needs last frame's
        // prevPosition_, so it comes before the update below.
        Vec2 newVelocity = (c->anchoredPosition() - prevPosition_) / dt;
        float t = std::min(dt * 10, 1.0f);
        velocity_ = velocity_ + (newVelocity - velocity_) * t;
    }
    // Read before the listeners run, so content moved by one of them differs next frame and is
    // reported again. A resize of view or content counts as a change too.
    Vec2 pos = c->anchoredPosition();
    if (hasPrev_ && (!(pos == prevPosition_) || !(contentBounds_ == prevContentBounds_) ||
                     !(viewBounds_ == prevViewBounds_)))
        onValueChanged.Invoke(normalizedPosition());
    prevPosition_ = pos;
    prevContentBounds_ = contentBounds_;
    prevViewBounds_ = viewBounds_;
    hasPrev_ = true;
}

}  // namespace engine
