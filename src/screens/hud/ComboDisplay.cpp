/*
 * Draws a list of glyph indices as a row of sprite images. SetNumber clears the row, then calls
 * ShowDigit for each glyph, which takes an image from TakeSlot, gives it the sprite and places it.
 * digitSlots holds the images gathered so far and the first numActiveDigitSlots of them are in
 * use, so Clear hides just those and sets the count back to 0. Awake has to run before the first
 * number, since it enters the template as slot 0.
 */
#include "screens/hud/ComboDisplay.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

DG_REGISTER_COMPONENT(ComboDisplay)

void ComboDisplay::Awake() {
    digitSlots.clear();
    numDigitSlots = 0;
    numActiveDigitSlots = 0;
    if (engine::UIImage* t = digitSlotTemplate.Get()) {
        digitSlots.push_back(digitSlotTemplate);
        numDigitSlots = 1;
        t->gameObject()->SetActive(false);
    }
    if (engine::Object* c = caption.Get()) c->SetActive(false);
}

engine::UIImage* ComboDisplay::ActiveSlot(int i) const {
    if (i < 0 || i >= numActiveDigitSlots) return nullptr;
    return digitSlots[static_cast<size_t>(i)].Get();
}

float ComboDisplay::Width(int glyph) const {
    // A glyph without a sprite counts as 0 wide, so it moves the next one along by digitPadding
    // alone.
    if (glyph < 0 || glyph >= static_cast<int>(digitSprites.size()) || !digitSprites[glyph]) return 0;
    return digitSprites[glyph]->rect.width;
}

engine::UIImage* ComboDisplay::TakeSlot() {
    if (numActiveDigitSlots < numDigitSlots) {
        engine::UIImage* img = digitSlots[static_cast<size_t>(numActiveDigitSlots)].Get();
        if (!img) return nullptr;
        numActiveDigitSlots++;
        img->gameObject()->SetActive(true);
        return img;
    }
    engine::UIImage* tmpl = digitSlotTemplate.Get();
    engine::World* world = engine::World::Get();
    if (!tmpl || !world) return nullptr;
    // Without a numberRoot the copy becomes a sibling of the template.
    engine::Object* root = numberRoot ? numberRoot->gameObject() : tmpl->gameObject()->parent();
    engine::Object* copy = world->Instantiate(*tmpl->gameObject(), root ? &root->transform() : nullptr);
    engine::UIImage* img = copy ? copy->GetComponent<engine::UIImage>() : nullptr;
    if (!img) return nullptr;
    digitSlots.emplace_back(img);
    numDigitSlots++;
    numActiveDigitSlots++;
    copy->SetActive(true);
    return img;
}

engine::UIImage* ComboDisplay::ShowDigit(int glyph, float x) {
    engine::UIImage* img = TakeSlot();
    if (!img) return nullptr;
    std::shared_ptr<engine::Sprite> s;
    if (glyph >= 0 && glyph < static_cast<int>(digitSprites.size())) s = digitSprites[glyph];
    img->SetSprite(s);
    if (auto* rt = img->GetComponent<engine::RectTransform>()) {
        // With no sprite to measure, the image keeps the size it had before.
        if (s) rt->SetSizeDelta({s->rect.width, s->rect.height});
        rt->SetAnchoredPosition({x, 0});
    }
    return img;
}

void ComboDisplay::SetNumber(const std::vector<int>& digits) {
    // Slots are handed out from 0 again, and an empty list leaves the digits and the caption
    // hidden.
    Clear();
    const int n = static_cast<int>(digits.size());
    if (n == 0) return;
    if (engine::Object* c = caption.Get()) c->SetActive(true);
    float x = 0;
    switch (alignment) {
        // digits[0] sits at x = 0 and the higher digits go left of it: with sprites 20 wide and a
        // padding of 4 they land at 0, -24 and -48.
        case Alignment::RIGHT:
            for (int i = 0; i < n; ++i) {
                ShowDigit(digits[i], x);
                x -= Width(digits[i]) + digitPadding;
            }
            break;
        // Here the most significant glyph sits at x = 0, so the list is walked from its end and
        // slot 0 holds that glyph.
        case Alignment::LEFT:
            for (int i = n - 1; i >= 0; --i) {
                ShowDigit(digits[i], x);
                x += Width(digits[i]) + digitPadding;
            }
            break;
        case Alignment::CENTER: {
            float placed = 0, total = 0;
            for (int i = n - 1; i >= 0; --i) {
                const float w = Width(digits[i]);
                ShowDigit(digits[i], placed + w / 2);
                placed += w + digitPadding;
                total += w;
            }
            // Two glyphs 20 wide with a padding of 4 are first placed at 10 and 34. The row is 44
            // wide, so a shift of -22 moves them to -12 and 12.
            const float shift = -(total + digitPadding * static_cast<float>(n - 1)) / 2;
            for (int i = 0; i < numActiveDigitSlots; ++i)
                if (engine::UIImage* img = digitSlots[static_cast<size_t>(i)].Get())
                    if (auto* rt = img->GetComponent<engine::RectTransform>())
                        rt->SetAnchoredPosition(rt->anchoredPosition() + engine::Vec2{shift, 0});
            break;
        }
    }
}

void ComboDisplay::Clear() {
    for (int i = 0; i < numActiveDigitSlots; ++i)
        if (engine::UIImage* img = digitSlots[static_cast<size_t>(i)].Get())
            img->gameObject()->SetActive(false);
    numActiveDigitSlots = 0;
    if (engine::Object* c = caption.Get()) c->SetActive(false);
}

void ComboDisplay::SetAnimatorTrigger(const std::string& name) {
    if (engine::Animator* a = animator.Get()) a->SetTrigger(name);
}
