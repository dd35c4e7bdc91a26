// The in-level displays: the score count-up (also at high frame rates), the digit layout and
// its image reuse, and the hit pop-up.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "screens/hud/ComboDisplay.h"
#include "screens/hud/HitDisplay.h"
#include "screens/hud/ScoreDisplay.h"
#include "shell/ShellWorldTest.h"

namespace {

class DisplaysTest : public shelltest::WorldTest {
protected:
    ScoreDisplay* MakeScore(float moveSpeed, float maxMoveTime) {
        engine::Object* o = engine::Object::Create("Score");
        o->AddComponent<engine::RectTransform>();
        auto* text = o->AddComponent<engine::Text>();
        auto* d = o->AddComponent<ScoreDisplay>();
        d->text = engine::Ref<engine::Text>(text);
        d->moveSpeed = moveSpeed;
        d->maxMoveTime = maxMoveTime;
        return d;
    }
    // A combo display whose digit glyph g is (10 + g) pixels wide and 30 high.
    ComboDisplay* MakeCombo(ComboDisplay::Alignment alignment, float padding) {
        engine::Object* o = engine::Object::Create("Combo");
        o->AddComponent<engine::RectTransform>();
        engine::Object* root = engine::Object::Create("Digits", o);
        auto* rootRect = root->AddComponent<engine::RectTransform>();
        engine::Object* digit = engine::Object::Create("Digit", root);
        digit->AddComponent<engine::RectTransform>();
        auto* image = digit->AddComponent<engine::UIImage>();
        auto* d = o->AddComponent<ComboDisplay>();
        d->alignment = alignment;
        d->digitPadding = padding;
        d->numberRoot = engine::Ref<engine::RectTransform>(rootRect);
        d->digitSlotTemplate = engine::Ref<engine::UIImage>(image);
        for (int g = 0; g <= 10; ++g) {
            auto s = std::make_shared<engine::Sprite>();
            s->rect = {0, 0, static_cast<float>(10 + g), 30};
            d->digitSprites.push_back(s);
        }
        d->Awake();  // the fields are set after the component was made
        return d;
    }
    static float X(const ComboDisplay* d, int slot) {
        return d->ActiveSlot(slot)->GetComponent<engine::RectTransform>()->anchoredPosition().x;
    }
};

TEST_F(DisplaysTest, TheScoreCountsUpToItsTargetAtAnyFrameRate) {
    struct Case {
        double fps;
        float moveSpeed;
    };
    // At 1000 fps one frame's step of the slow rate is 0.1 point: rounding each step would
    // leave the shown score standing below its target for ever.
    const Case cases[] = {{30, 100}, {60, 100}, {240, 100}, {1000, 100}, {1000, 20}};
    for (const Case& c : cases) {
        ScoreDisplay* d = MakeScore(c.moveSpeed, 0.5f);
        d->SetNumber(1000);
        const float dt = static_cast<float>(1.0 / c.fps);
        int frames = 0;
        int last = 0;
        while (d->GetScore() < 1000 && frames < static_cast<int>(c.fps * 60)) {
            d->Step(dt);
            EXPECT_GE(d->GetScore(), last) << c.fps;
            last = d->GetScore();
            ++frames;
        }
        EXPECT_EQ(d->GetScore(), 1000) << c.fps << " fps, " << c.moveSpeed << "/s";
        // The closing stretch runs at the minimum rate, so the whole count takes a few
        // seconds at most.
        EXPECT_LT(frames / c.fps, 0.5 * 8 + 60.0 / c.moveSpeed) << c.fps;
        EXPECT_EQ(d->text->text(), "1000");
    }
}

TEST_F(DisplaysTest, TheScoreTextIsEmptyAtZeroAndALowerTargetSnapsDown) {
    ScoreDisplay* d = MakeScore(100, 0.5f);
    d->SetNumber(40);
    for (int i = 0; i < 200; ++i) d->Step(0.01f);
    EXPECT_EQ(d->text->text(), "40");
    d->SetNumber(0);  // a restart
    d->Step(0.01f);
    EXPECT_EQ(d->GetScore(), 0);
    EXPECT_EQ(d->text->text(), "");
    // The count starts again from 0, not from where it was.
    d->SetNumber(10);
    d->Step(0.01f);
    EXPECT_LE(d->GetScore(), 1);
}

TEST_F(DisplaysTest, DigitsAreLaidOutByAlignment) {
    // 25 is [5, 2]: widths 15 and 12, padding 2.
    ComboDisplay* right = MakeCombo(ComboDisplay::Alignment::RIGHT, 2);
    right->SetNumber({5, 2});
    ASSERT_EQ(right->NumActiveDigitSlots(), 2);
    EXPECT_FLOAT_EQ(X(right, 0), 0);
    EXPECT_FLOAT_EQ(X(right, 1), -(15 + 2));
    EXPECT_EQ(right->ActiveSlot(0)->sprite(), right->digitSprites[5]);

    ComboDisplay* left = MakeCombo(ComboDisplay::Alignment::LEFT, 2);
    left->SetNumber({5, 2});
    EXPECT_FLOAT_EQ(X(left, 0), 0);  // the most significant digit first
    EXPECT_EQ(left->ActiveSlot(0)->sprite(), left->digitSprites[2]);
    EXPECT_FLOAT_EQ(X(left, 1), 12 + 2);

    ComboDisplay* centre = MakeCombo(ComboDisplay::Alignment::CENTER, 2);
    centre->SetNumber({7});
    EXPECT_FLOAT_EQ(X(centre, 0), 0);
    centre->SetNumber({5, 2});
    // Total 15 + 12 + 2 = 29: "2" centred at 6 - 14.5, "5" at 12 + 2 + 7.5 - 14.5.
    EXPECT_FLOAT_EQ(X(centre, 0), 6 - 14.5f);
    EXPECT_FLOAT_EQ(X(centre, 1), 21.5f - 14.5f);
    const auto* size = centre->ActiveSlot(1)->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(size->sizeDelta().x, 15);
    EXPECT_FLOAT_EQ(size->sizeDelta().y, 30);

    centre->SetNumber({});
    EXPECT_EQ(centre->NumActiveDigitSlots(), 0);
}

TEST_F(DisplaysTest, DigitImagesAreReused) {
    ComboDisplay* d = MakeCombo(ComboDisplay::Alignment::RIGHT, 0);
    EXPECT_EQ(d->NumDigitSlots(), 1);
    d->SetNumber({1, 2, 3});
    EXPECT_EQ(d->NumDigitSlots(), 3);
    d->SetNumber({4});
    EXPECT_EQ(d->NumActiveDigitSlots(), 1);
    EXPECT_EQ(d->ActiveSlot(1), nullptr);
    d->SetNumber({1, 2, 3});
    EXPECT_EQ(d->NumDigitSlots(), 3);
    d->Clear();
    EXPECT_EQ(d->NumActiveDigitSlots(), 0);
}

TEST_F(DisplaysTest, HitDisplayShowsOnlyTheEntryShown) {
    engine::Object* o = engine::Object::Create("Hit");
    auto* d = o->AddComponent<HitDisplay>();
    std::vector<engine::Object*> entries;
    for (const char* n : {"Good", "Normal", "Bad"}) {
        entries.push_back(engine::Object::Create(n, o));
        d->displayObjects.emplace_back(entries.back());
    }
    d->Show(1);
    EXPECT_FALSE(entries[0]->activeSelf());
    EXPECT_TRUE(entries[1]->activeSelf());
    EXPECT_FALSE(entries[2]->activeSelf());
    d->Show(7);
    for (engine::Object* e : entries) EXPECT_FALSE(e->activeSelf());
}

}  // namespace
