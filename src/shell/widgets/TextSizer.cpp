/*
 * Measures the text and resizes rectangles from it, skipping frames whose inputs match the last
 * fit. Refresh() caches both rectangles and forces a fit, which LateUpdate() performs within the
 * four bound methods' limits and then records. Text assigned later needs another Refresh(), since
 * its null state and rectangle are cached there.
 */
#include "shell/widgets/TextSizer.h"

#include <algorithm>

DG_REGISTER_COMPONENT(TextSizer)

engine::Vec2 TextSizer::OwnSize() const {
    engine::RectTransform* self = _selfRectTransform.Get();
    return self ? self->rect().size() : engine::Vec2{0, 0};
}

// On an uncontrolled axis both bounds are the own size less padding, so the clamp gives the
// current size back: own width 200 with padding 20 bounds the text at 180, and 180 + 20 is 200.
float TextSizer::MinX() const { return Has(Mode::Horizontal) ? MinSize.x : OwnSize().x - Padding.x; }
float TextSizer::MaxX() const { return Has(Mode::Horizontal) ? MaxSize.x : OwnSize().x - Padding.x; }
float TextSizer::MinY() const { return Has(Mode::Vertical) ? MinSize.y : OwnSize().y - Padding.y; }
float TextSizer::MaxY() const { return Has(Mode::Vertical) ? MaxSize.y : OwnSize().y - Padding.y; }

void TextSizer::Refresh() {
    _forceRefresh = true;
    _isTextNull = !Text;
    if (engine::Text* t = Text.Get())
        _textRectTransform = engine::Ref<engine::RectTransform>(t->GetComponent<engine::RectTransform>());
    _selfRectTransform = engine::Ref<engine::RectTransform>(GetComponent<engine::RectTransform>());
}

void TextSizer::LateUpdate() {
    if (_isTextNull) return;
    engine::Text* text = Text.Get();
    engine::RectTransform* self = _selfRectTransform.Get();
    if (!text || !self) return;
    // A change to Padding, MinSize or MaxSize alone does not pass this check; it needs Refresh().
    if (text->text() == _lastText && OwnSize() == _lastSize && !_forceRefresh &&
        ControlAxes == _lastControlAxes)
        return;

    const float maxX = MaxX(), maxY = MaxY();
    engine::Vec2 preferred = text->GetPreferredValues(maxX, maxY);
    // Bounds a misconfigured template may cross (min above max) still give one answer.
    const float width = std::min(std::max(preferred.x, MinX()), maxX) + Padding.x;
    const float height = std::min(std::max(preferred.y, MinY()), maxY) + Padding.y;
    engine::RectTransform* textRect = ResizeTextObject ? _textRectTransform.Get() : nullptr;
    if (Has(Mode::Horizontal)) {
        self->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
        if (textRect) textRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    }
    if (Has(Mode::Vertical)) {
        self->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
        if (textRect) textRect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
    }
    _lastText = text->text();
    // Read after the resize, so the fit's own change of size does not trigger another one next
    // frame.
    _lastSize = OwnSize();
    _lastControlAxes = ControlAxes;
    _forceRefresh = false;
}
