#pragma once
// A value between minValue and maxValue (whole numbers only when wholeNumbers,
// rounded half to even), set by pressing or dragging along the slider or from
// code. The fill rectangle stretches from the start to the value (a filled image
// as fill takes the value as its fill amount instead) and the handle sits at it.
// onValueChanged hears every change; sets that leave the value as it is, and
// SetValueWithoutNotify, tell nobody.
#include "engine/core/Multicast.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IInitializePotentialDragHandler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
DG_ENUM_NAMES(SliderDirection, {SliderDirection::LeftToRight, "LeftToRight"},
              {SliderDirection::RightToLeft, "RightToLeft"}, {SliderDirection::BottomToTop, "BottomToTop"},
              {SliderDirection::TopToBottom, "TopToBottom"})

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    DG_COMPONENT("Slider")
public:
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    Multicast<float> onValueChanged;

    template <class V>
    void Fields(V& v) {
        Selectable::Fields(v);
        v("fillRect", fillRect);
        v("handleRect", handleRect);
        v("direction", direction);
        v("minValue", minValue_);
        v("maxValue", maxValue_);
        v("wholeNumbers", wholeNumbers_);
        v("value", value_);
    }

    void Awake() override;
    void OnEnable() override;

    float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    float normalizedValue() const;
    void SetNormalizedValue(float t);
    float minValue() const { return minValue_; }
    float maxValue() const { return maxValue_; }
    bool wholeNumbers() const { return wholeNumbers_; }
    // These keep the value inside the new range (telling the listeners if it moves).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    void SetWholeNumbers(bool on);

    void OnPointerDown(UIPointerEventData& eventData) override;
    void OnDrag(UIPointerEventData& eventData) override;
    void OnInitializePotentialDrag(UIPointerEventData& eventData) override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void UpdateDrag(Vec2 screenPoint);
    int axis() const;
    bool reversed() const;
    float minValue_ = 0, maxValue_ = 1;
    bool wholeNumbers_ = false;
    float value_ = 0;
};

}  // namespace engine
