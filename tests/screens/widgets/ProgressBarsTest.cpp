// The level progress bar grows its fill toward a coming value on game time, and stops at
// once when told a value; the glow bar's marker rides at the end of its fill.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/UITestSupport.h"
#include "screens/widgets/GlowProgressBar.h"
#include "screens/widgets/LevelProgressBar.h"

namespace {

// Each test writes its bar as inline JSON, has Make instantiate it, then sets values and reads the
// fill, the active flags or the marker position. The growing bar needs ticks between setting and
// reading, and the expected values follow from a 60 Hz step and a speed of 1 per second. The glow
// bar is read straight after SetProgress, without a tick.
class ProgressBarsTest : public uitest::UITest {
protected:
    // Returns null when the JSON does not parse, so callers assert on the result before using it.
    engine::Object* Make(const char* json) {
        auto t = engine::Template::FromText(json, "Bar.json");
        EXPECT_TRUE(t);
        MakeCanvas();
        return t ? world->Instantiate(*t) : nullptr;
    }
};

TEST_F(ProgressBarsTest, TheLevelBarGrowsTowardTheComingValueAndStopsWhenToldAValue) {
    // The Next image starts inactive, so finding it active later proves that SetNextProgress
    // switched it on.
    engine::Object* o = Make(R"({"objects": [{"name": "Bar", "components": [
        {"type": "RectTransform", "sizeDelta": [400, 20]},
        {"type": "LevelProgressBar", "fillImage": {"ref": "Fill:Image"}, "nextFillImage": {"ref": "Next:Image"},
         "progressIncSpeed": 1}],
      "children": [
        {"name": "Fill", "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
                                        {"type": "Image", "imageType": "Filled"}]},
        {"name": "Next", "active": false, "components": [{"type": "RectTransform", "anchorMin": [0, 0],
                                        "anchorMax": [1, 1]}, {"type": "Image", "imageType": "Filled"}]}]}]})");
    ASSERT_NE(o, nullptr);
    auto* bar = o->GetComponent<LevelProgressBar>();
    engine::UIImage* next = bar->nextFillImage.Get();
    bar->SetProgress(0.2f);
    bar->SetNextProgress(0.5f);
    EXPECT_TRUE(next->gameObject()->activeSelf());
    // The second image holds the gap still to grow, 0.5 - 0.2 = 0.3, not the target itself.
    EXPECT_NEAR(next->fillAmount(), 0.3f, 1e-5);
    Tick(12);  // 0.2 s at 60 frames a second
    EXPECT_TRUE(bar->HasNextProgress());
    // The tolerance is slightly more than one frame (1/60 is about 0.017), so growth may begin one
    // frame earlier or later.
    EXPECT_NEAR(bar->GetFill(), 0.2f + 11.0f / 60, 0.02);
    Tick(8);
    // Twenty ticks at speed 1 would add 0.33, more than the gap of 0.3, so the fill must stop
    // exactly at 0.5.
    EXPECT_FALSE(bar->HasNextProgress());
    EXPECT_FLOAT_EQ(bar->GetFill(), 0.5f);
    EXPECT_FALSE(next->gameObject()->activeSelf());

    bar->SetNextProgress(0.9f);
    Tick(3);
    bar->SetProgress(0.1f);
    EXPECT_FALSE(bar->HasNextProgress());
    EXPECT_FALSE(next->gameObject()->activeSelf());
    // Half a second is enough for a leftover target of 0.9 to lift the fill visibly above 0.1.
    Tick(30);
    EXPECT_FLOAT_EQ(bar->GetFill(), 0.1f);
}

TEST_F(ProgressBarsTest, TheGlowMarkerSitsAtTheEndOfTheFill) {
    engine::Object* o = Make(R"({"objects": [{"name": "Bar", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 20]},
        {"type": "GlowProgressBar", "fillImage": {"ref": "Fill:Image"}, "glowTransform": {"ref": "Glow:RectTransform"}}],
      "children": [
        {"name": "Fill", "components": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]},
        {"name": "Glow", "components": [{"type": "RectTransform", "anchoredPosition": [0, 7]}]}]}]})");
    ASSERT_NE(o, nullptr);
    auto* bar = o->GetComponent<GlowProgressBar>();
    bar->SetProgress(0.5f);
    // Half of the bar's width of 300 gives x = 150, while y keeps the 7 from the template: only x
    // follows the fill.
    EXPECT_EQ(bar->glowTransform->anchoredPosition(), (engine::Vec2{150, 7}));
}

}  // namespace
