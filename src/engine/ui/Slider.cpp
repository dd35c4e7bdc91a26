/*
 * Maps a value in a range to anchors and pointer positions back to a value. A press or drag goes
 * through UpdateDrag and SetNormalizedValue to Set, where setters from code arrive as well; Set
 * clamps, redraws and then notifies. Both directions of the mapping use axis and reversed, so they
 * must agree on them.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIImage.h"

namespace engine {

DG_REGISTER_COMPONENT(Slider)

void Slider::Awake() {
    Selectable::Awake();
    // Fields hands out value_ directly, past Set, so it is brought into range here, without
    // telling listeners.
    value_ = ClampValue(value_);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

int Slider::axis() const {
    return direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
}
bool Slider::reversed() const {
    return direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
}

float Slider::ClampValue(float v) const {
    // The limits may be given in either order, while std::clamp needs the lower one first.
    float lo = std::min(minValue_, maxValue_), hi = std::max(minValue_, maxValue_);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers_) v = static_cast<float>(Mathf::RoundHalfEven(v));
    return v;
}

float Slider::normalizedValue() const {
    if (minValue_ == maxValue_) return 0;
    // Works for a falling range too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
    return std::clamp((value_ - minValue_) / (maxValue_ - minValue_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
    SetValue(minValue_ + (maxValue_ - minValue_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::Set(float v, bool notify) {
    float nv = ClampValue(v);
    if (nv == value_) {
        // The value is the same but the range may not be: 0.5 moves from half to a quarter when
        // the maximum goes from 1 to 2.
        UpdateVisuals();
        return;
    }
    // Stored before the listeners run, so one that sets the same value again stops at the test
    // above.
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetMinValue(float v) {
    if (v == minValue_) return;
    minValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    if (v == maxValue_) return;
    maxValue_ = v;
    Set(value_, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
    if (on == wholeNumbers_) return;
    wholeNumbers_ = on;
    Set(value_, true);
}

void Slider::UpdateVisuals() {
    int a = axis();
    float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        auto* image = fill->gameObject()->GetComponent<UIImage>();
        if (image && image->type() == ImageType::Filled) {
            image->SetFillAmount(t);
        } else if (reversed()) {
            // Reversed sliders fill from the high end: t = 0.25 spans the anchors 0.75 to 1, with
            // the handle at 0.75.
            fill->SetAnchorAxis(a, 1 - t, 1);
        } else {
            fill->SetAnchorAxis(a, 0, t);
        }
    }
    if (RectTransform* handle = handleRect.Get()) {
        float p = reversed() ? 1 - t : t;
        handle->SetAnchorAxis(a, p, p);
    }
}

void Slider::UpdateDrag(Vec2 screen) {
    RectTransform* area = nullptr;
    if (RectTransform* h = handleRect.Get()) area = h->parentRectTransform();
    if (!area)
        if (RectTransform* f = fillRect.Get()) area = f->parentRectTransform();
    if (!area) area = gameObject()->GetComponent<RectTransform>();
    if (!area) return;
    Vec2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*area, screen, local)) return;
    Rect r = area->rect();
    int a = axis();
    float size = a == 0 ? r.width : r.height;
    if (size <= 0) return;
    // Local coordinates need not start at the edge, so the minimum is subtracted: 50 in a
    // rectangle from -100 to 100 gives 150 / 200 = 0.75.
    float t = std::clamp(((a == 0 ? local.x : local.y) - (a == 0 ? r.xMin() : r.yMin())) / size, 0.0f, 1.0f);
    SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(UIPointerEventData& d) {
    Selectable::OnPointerDown(d);
    if (d.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateDrag(d.position);
}

void Slider::OnDrag(UIPointerEventData& d) {
    if (d.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    UpdateDrag(d.position);
}

void Slider::OnInitializePotentialDrag(UIPointerEventData& d) { d.useDragThreshold = false; }

}  // namespace engine
