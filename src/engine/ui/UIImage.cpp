/*
 * Builds the mesh of a sprite image and answers layout's questions about its preferred size. The
 * setters store a value and mark the vertices dirty; the rebuild that follows goes through
 * PopulateMesh, which picks between one quad, the nine-sliced grid and the partial fill according
 * to the type and the sprite. Aspect correction applies to the plain and filled forms, not to the
 * sliced grid. All geometry goes into submesh 0, tinted with the graphic's colour.
 */
#include "engine/ui/UIImage.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/ui/RectTransform.h"

namespace engine {

DG_REGISTER_COMPONENT(UIImage)

void UIImage::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetVerticesDirty();
}
void UIImage::SetType(ImageType t) {
    type_ = t;
    SetVerticesDirty();
}
void UIImage::SetPreserveAspect(bool on) {
    preserveAspect_ = on;
    SetVerticesDirty();
}
void UIImage::SetFillCenter(bool on) {
    fillCenter_ = on;
    SetVerticesDirty();
}
void UIImage::SetFillMethod(FillMethod m) {
    fillMethod_ = m;
    SetVerticesDirty();
}
void UIImage::SetFillAmount(float f) {
    // Clamped before the comparison, so 1.5 on an already full image counts as no change and skips
    // the rebuild.
    f = std::clamp(f, 0.0f, 1.0f);
    if (f == fillAmount_) return;
    fillAmount_ = f;
    SetVerticesDirty();
}
void UIImage::SetFillClockwise(bool on) {
    fillClockwise_ = on;
    SetVerticesDirty();
}
void UIImage::SetFillOrigin(int o) {
    fillOrigin_ = o;
    SetVerticesDirty();
}

void UIImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!rt || !sprite_) return;
    Vec2 s = sprite_->NativeSize();
    // The upper anchor is moved onto the lower one first, so that the size delta alone gives the
    // size.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(s);
    SetVerticesDirty();
}

float UIImage::preferredWidth() const {
    if (!sprite_) return 0;
    // A sliced sprite asks only for its left and right borders, as the centre can shrink to
    // nothing: 20 and 30 at 100 pixels per unit give 50.
    if (type_ == ImageType::Sliced)
        return (sprite_->border.x + sprite_->border.z) * 100 / sprite_->pixelsPerUnit;
    return sprite_->NativeSize().x;
}

float UIImage::preferredHeight() const {
    if (!sprite_) return 0;
    if (type_ == ImageType::Sliced)
        return (sprite_->border.y + sprite_->border.w) * 100 / sprite_->pixelsPerUnit;
    return sprite_->NativeSize().y;
}

Rect UIImage::AspectRect(const Rect& r) const {
    // Zero heights would be divided by below, so they return the rectangle unchanged, as a missing
    // sprite does.
    if (!preserveAspect_ || !sprite_ || sprite_->rect.height <= 0 || r.height <= 0) return r;
    RectTransform* rt = rectTransform();
    Vec2 pivot = rt ? rt->pivot() : Vec2{0.5f, 0.5f};
    float spriteAspect = sprite_->rect.width / sprite_->rect.height;
    Rect out = r;
    // A 200x100 sprite in a 100x100 rectangle has aspect 2 against 1, so the height drops to 50
    // and, with the pivot at 0.5, y moves up by 25.
    if (spriteAspect > r.width / r.height) {
        out.height = r.width / spriteAspect;
        out.y += (r.height - out.height) * pivot.y;
    } else {
        out.width = r.height * spriteAspect;
        out.x += (r.width - out.width) * pivot.x;
    }
    return out;
}

void UIImage::PopulateMesh(UIMeshBuilder& b, const Rect& rect) {
    Vec4 uv = sprite_ ? sprite_->OuterUV() : Vec4{0, 0, 1, 1};
    Color c = color();
    if (type_ == ImageType::Sliced && sprite_ && sprite_->HasBorder()) {
        Sliced(b, rect);
    } else if (type_ == ImageType::Filled) {
        Filled(b, AspectRect(rect));
    } else {
        Rect r = AspectRect(rect);
        b.AddQuad(0, r.min(), r.max(), {uv.x, uv.y}, {uv.z, uv.w}, c);
    }
}

void UIImage::Sliced(UIMeshBuilder& b, const Rect& r) const {
    Vec4 outer = sprite_->OuterUV(), inner = sprite_->InnerUV();
    // A multiplier of zero or less counts as 1. A border of 20 at 200 pixels per unit and
    // multiplier 1 becomes 10.
    float k =
        100.0f / sprite_->pixelsPerUnit / (pixelsPerUnitMultiplier_ > 0 ? pixelsPerUnitMultiplier_ : 1.0f);
    float l = sprite_->border.x * k, bo = sprite_->border.y * k, ri = sprite_->border.z * k,
          t = sprite_->border.w * k;
    // A rectangle smaller than its borders shrinks them in proportion.
    if (l + ri > r.width && l + ri > 0) {
        // Left 20 and right 40 in a width of 30 give s = 0.5, hence 10 and 20, and the centre
        // column has no width left.
        float s = r.width / (l + ri);
        l *= s;
        ri *= s;
    }
    if (bo + t > r.height && bo + t > 0) {
        float s = r.height / (bo + t);
        bo *= s;
        t *= s;
    }
    float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - ri, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + bo, r.yMax() - t, r.yMax()};
    float us[4] = {outer.x, inner.x, inner.z, outer.z};
    float vs[4] = {outer.y, inner.y, inner.w, outer.w};
    for (int yi = 0; yi < 3; yi++) {
        for (int xi = 0; xi < 3; xi++) {
            if (xi == 1 && yi == 1 && !fillCenter_) continue;
            // Cells without extent, such as a missing border or a squeezed-out centre, add no
            // vertices.
            if (xs[xi + 1] - xs[xi] <= 0 || ys[yi + 1] - ys[yi] <= 0) continue;
            b.AddQuad(0, {xs[xi], ys[yi]}, {xs[xi + 1], ys[yi + 1]}, {us[xi], vs[yi]},
                      {us[xi + 1], vs[yi + 1]}, color());
        }
    }
}

void UIImage::Filled(UIMeshBuilder& b, const Rect& r) const {
    Vec4 uv = sprite_ ? sprite_->OuterUV() : Vec4{0, 0, 1, 1};
    if (fillAmount_ <= 0) return;
    if (fillMethod_ == FillMethod::Radial360) {
        Radial(b, r, uv);
        return;
    }
    Vec2 mn = r.min(), mx = r.max();
    Vec2 uvMin{uv.x, uv.y}, uvMax{uv.z, uv.w};
    if (fillMethod_ == FillMethod::Horizontal) {
        // The texture range is cut by the same fraction as the rectangle, so the sprite is
        // uncovered rather than squashed. At 0.25 a width of 200 shows 50, at the right edge for
        // origin 1 and at the left for any other.
        float w = r.width * fillAmount_, du = (uv.z - uv.x) * fillAmount_;
        if (fillOrigin_ == 1) {
            mn.x = mx.x - w;
            uvMin.x = uvMax.x - du;
        } else {
            mx.x = mn.x + w;
            uvMax.x = uvMin.x + du;
        }
    } else {
        float h = r.height * fillAmount_, dv = (uv.w - uv.y) * fillAmount_;
        if (fillOrigin_ == 1) {
            mn.y = mx.y - h;
            uvMin.y = uvMax.y - dv;
        } else {
            mx.y = mn.y + h;
            uvMax.y = uvMin.y + dv;
        }
    }
    b.AddQuad(0, mn, mx, uvMin, uvMax, color());
}

void UIImage::Radial(UIMeshBuilder& b, const Rect& r, Vec4 uv) const {
    // Angles are measured in the unit square the rectangle is mapped from, so a fill
    // of 0.25 always reaches the next edge's middle whatever the aspect.
    const float startAngles[4] = {-90, 0, 90, 180};  // bottom, right, top, left
    // An origin outside 0 to 3 takes the nearest entry instead of reading past the table.
    float a0 = startAngles[std::clamp(fillOrigin_, 0, 3)];
    float dir = fillClockwise_ ? -1.0f : 1.0f;
    float sweep = 360.0f * fillAmount_;
    auto point = [&](float deg, Vec2& pos, Vec2& tex) {
        float rad = deg * kDeg2Rad;
        float cx = std::cos(rad), cy = std::sin(rad);
        // Dividing by the larger component moves the point from the unit circle out to the square:
        // at 45 degrees both are about 0.707 and the result is the corner (1, 1).
        float m = std::max(std::fabs(cx), std::fabs(cy));
        float nx = cx / m, ny = cy / m;  // on the square's edge, -1..1
        float fx = (nx + 1) * 0.5f, fy = (ny + 1) * 0.5f;
        pos = {r.x + r.width * fx, r.y + r.height * fy};
        tex = {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy};
    };
    std::vector<float> angles{a0};
    // Corners of the square lie at 45 + 90k degrees; take those the sweep passes.
    float offset = std::fmod(std::fmod((45.0f - a0) * dir, 90.0f) + 90.0f, 90.0f);
    if (offset == 0) offset = 90;
    // Each corner passed needs its own vertex, or the triangle across it would cut it off. From
    // the bottom clockwise at 0.25 the sweep is 90 and the offset 45, giving angles -90, -135 and
    // -180, thus two triangles.
    for (float s = offset; s < sweep; s += 90) angles.push_back(a0 + dir * s);
    angles.push_back(a0 + dir * sweep);
    Vec2 centre = r.center();
    Vec2 centreUV{(uv.x + uv.z) * 0.5f, (uv.y + uv.w) * 0.5f};
    uint32_t c = b.AddVertex(centre, centreUV, color());
    Vec2 p, t;
    point(angles[0], p, t);
    uint32_t prev = b.AddVertex(p, t, color());
    for (size_t i = 1; i < angles.size(); i++) {
        point(angles[i], p, t);
        uint32_t cur = b.AddVertex(p, t, color());
        b.AddTriangle(0, c, prev, cur);
        prev = cur;
    }
}

}  // namespace engine
