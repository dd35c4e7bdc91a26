#pragma once
// A number drawn from digit sprites (the combo and the multiplier). digitSprites is indexed
// by glyph: 0-9 the digits, further entries signs. The digit images are reused: the template
// image is the first, copies of it are made under numberRoot only when more are needed.
// The caption (a word under the number, may be absent) shows only while a number does.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"

class ComboDisplay : public engine::Component {
    DG_COMPONENT("ComboDisplay")
public:
    enum class Alignment : int32_t { RIGHT = 0, LEFT = 1, CENTER = 2 };

    Alignment alignment = Alignment::RIGHT;
    std::vector<std::shared_ptr<engine::Sprite>> digitSprites;
    engine::Ref<engine::UIImage> digitSlotTemplate;
    engine::Ref<engine::RectTransform> numberRoot;
    float digitPadding = 0;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Object> caption;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("alignment", alignment);
        v("digitSprites", digitSprites);
        v("digitSlotTemplate", digitSlotTemplate);
        v("numberRoot", numberRoot);
        v("digitPadding", digitPadding);
        v("animator", animator);
        v("caption", caption);
    }

    void Awake() override;
    // digits[0] is the least significant glyph.
    void SetNumber(const std::vector<int>& digits);
    void Clear();
    void SetAnimatorTrigger(const std::string& name);

    int NumDigitSlots() const { return numDigitSlots; }
    int NumActiveDigitSlots() const { return numActiveDigitSlots; }
    // The image in use at i (in the order they were placed); null past the last.
    engine::UIImage* ActiveSlot(int i) const;

private:
    engine::UIImage* TakeSlot();
    engine::UIImage* ShowDigit(int glyph, float x);
    float Width(int glyph) const;

    std::vector<engine::Ref<engine::UIImage>> digitSlots;
    int numDigitSlots = 0;
    int numActiveDigitSlots = 0;
};
