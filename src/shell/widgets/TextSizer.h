#pragma once
// Fits a rectangle to its text after each frame: on the controlled axes the own rectangle
// (and the text's, with ResizeTextObject) takes the text's preferred size, clamped to
// MinSize..MaxSize, plus Padding. An axis that is not controlled is measured at its current
// size. Nothing is recomputed while the text, the own size and the axes stay as they were.
#include <limits>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/NamedEnum.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class TextSizer : public engine::Component {
    DG_COMPONENT("TextSizer")
public:
    // Bits of the axes to control.
    enum class Mode : int32_t { None = 0, Horizontal = 1, Vertical = 2, Both = 3 };

    engine::Ref<engine::Text> Text;
    bool ResizeTextObject = true;
    engine::Vec2 Padding{0, 0};
    engine::Vec2 MaxSize{1000, std::numeric_limits<float>::infinity()};
    engine::Vec2 MinSize{0, 0};
    Mode ControlAxes = Mode::Both;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("Text", Text);
        v("ResizeTextObject", ResizeTextObject);
        v("Padding", Padding);
        v("MaxSize", MaxSize);
        v("MinSize", MinSize);
        v("ControlAxes", ControlAxes);
    }

    void Awake() override { Refresh(); }
    void LateUpdate() override;

    virtual float MinX() const;
    virtual float MinY() const;
    virtual float MaxX() const;
    virtual float MaxY() const;
    // Takes the rectangles again and fits at the next step even when nothing changed.
    virtual void Refresh();

private:
    bool Has(Mode axis) const { return (static_cast<int>(ControlAxes) & static_cast<int>(axis)) != 0; }
    engine::Vec2 OwnSize() const;

    std::string _lastText;
    Mode _lastControlAxes = Mode::None;
    engine::Vec2 _lastSize{0, 0};
    bool _forceRefresh = false;
    bool _isTextNull = true;
    engine::Ref<engine::RectTransform> _textRectTransform;
    engine::Ref<engine::RectTransform> _selfRectTransform;
};

namespace engine {
struct TextSizerModeNames {
    static constexpr EnumName<TextSizer::Mode> names[] = {{TextSizer::Mode::None, "None"},
                                                          {TextSizer::Mode::Horizontal, "Horizontal"},
                                                          {TextSizer::Mode::Vertical, "Vertical"},
                                                          {TextSizer::Mode::Both, "Both"}};
};
template <>
struct FieldIO<TextSizer::Mode> : NamedEnumIO<TextSizer::Mode, TextSizerModeNames> {};
}  // namespace engine
