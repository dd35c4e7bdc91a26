// The prototype 2D note markers: where they slide as time goes, and the hold marker's ticks.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "gameplay/prototype/HitCircle.h"
#include "gameplay/prototype/HitSlider.h"

namespace {

using engine::Vec2;

// Builds a fresh world on a manual clock for each test, loads a small JSON scene into it, then
// finds the markers by type and drives them directly. Init comes first, since it sets the place
// and spacing that later calls work from; the checks then read anchored positions back. The world
// is dropped after each test, but a template put in the resource cache lies outside it, so the
// test that adds one clears the cache itself.
class PrototypeMarkersTest : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<engine::World>(std::make_unique<engine::ManualClock>(0.02));
    }
    void TearDown() override { world.reset(); }
    // A failed load is recorded but does not stop the test, so callers still assert on the objects
    // they look up.
    engine::Scene* Load(const engine::Json& scene) {
        engine::Scene* s = world->LoadSceneFromText(scene.dump(), "Markers");
        EXPECT_TRUE(s);
        return s;
    }
    std::unique_ptr<engine::World> world;
};

TEST_F(PrototypeMarkersTest, ACircleSlidesLeftAndASliderRightAsTheOffsetGrows) {
    Load({{"objects",
           {{{"name", "Circle"},
             {"components",
              {{{"type", "RectTransform"}},
               {{"type", "HitCircle"},
                {"rectTransform", {{"ref", "Circle:RectTransform"}}},
                {"sizeCurve", {{"keys", {{{"time", 0}, {"value", 1}}, {{"time", 1}, {"value", 3}}}}}}}}}},
            {{"name", "Slider"}, {"components", {{{"type", "RectTransform"}}, {{"type", "HitSlider"}}}}}}}});
    auto* circle = world->FindObjectOfType<HitCircle>();
    auto* slider = world->FindObjectOfType<HitSlider>();
    ASSERT_TRUE(circle && slider);
    // The 50 is the distance moved per unit of offset: at offset 2 the circle is at 100 - 2 * 50 =
    // 0 and the slider at 100 + 2 * 50 = 200.
    circle->Init({100, 20}, 50, nullptr);
    // This slider has no tick root, template, body or end, so Init must cope with those unset and
    // with no offsets.
    slider->Init({100, 20}, {}, 50);
    EXPECT_EQ(circle->rectTransform->anchoredPosition(), Vec2(100, 20));
    circle->SetTimeOffset(2);
    slider->SetTimeOffset(2);
    EXPECT_EQ(circle->rectTransform->anchoredPosition(), Vec2(0, 20));
    EXPECT_EQ(slider->rectTransform->anchoredPosition(), Vec2(200, 20));
    // The argument is a place on the size curve, not the scale itself: halfway between 1 and 3
    // gives 2.
    circle->SetSizeScale(0.5f);
    EXPECT_NEAR(circle->transform().localScale().x, 2, 1e-4f) << "the size curve at 0.5";
}

TEST_F(PrototypeMarkersTest, ASliderLaysATickAtEachOffsetAndClearsTheFirstOnes) {
    auto tick = engine::Template::FromText(
        R"({"objects": [{"name": "Tick", "components": [{"type": "RectTransform"}]}]})", "Tick");
    // The key must match the asset name that tickTemplate gives in the scene below.
    engine::Resources::Add<engine::Template>("Test/Tick", tick);
    Load({{"objects",
           {{{"name", "Slider"},
             {"components",
              {{{"type", "RectTransform"}},
               {{"type", "HitSlider"},
                {"tickRoot", {{"ref", "Slider/Ticks:RectTransform"}}},
                {"tickTemplate", {{"asset", "Test/Tick"}}},
                {"body", {{"ref", "Slider/Body:RectTransform"}}},
                {"end", {{"ref", "Slider/End:RectTransform"}}}}}},
             {"children",
              {{{"name", "Ticks"}, {"components", {{{"type", "RectTransform"}}}}},
               {{"name", "Body"}, {"components", {{{"type", "RectTransform"}, {"sizeDelta", {10, 8}}}}}},
               {{"name", "End"}, {"components", {{{"type", "RectTransform"}}}}}}}}}}});
    auto* slider = world->FindObjectOfType<HitSlider>();
    ASSERT_TRUE(slider);
    // Offsets are distances already and are not multiplied by the 10: the offset 90 puts the end
    // at -90.
    slider->Init({0, 0}, {30, 60, 90}, 10);
    EXPECT_FLOAT_EQ(slider->body->sizeDelta().x, 90) << "as long as the last offset";
    EXPECT_FLOAT_EQ(slider->body->sizeDelta().y, 8) << "its height kept";
    EXPECT_EQ(slider->end->anchoredPosition(), Vec2(-90, 0));
    ASSERT_EQ(slider->ticks.size(), 3u);
    EXPECT_EQ(slider->ticks[1]->anchoredPosition(), Vec2(-60, 0));
    EXPECT_EQ(slider->ticks[1]->gameObject()->parent()->name(), "Ticks");

    // The count is taken from the front: -30 and -60 go, and the tick at -90 moves down to index
    // 0.
    slider->ClearTicks(2);
    world->Tick();
    ASSERT_EQ(slider->ticks.size(), 1u);
    EXPECT_EQ(slider->ticks[0]->anchoredPosition(), Vec2(-90, 0)) << "the last one stays";
    EXPECT_EQ(world->FindObjectsOfType<engine::RectTransform>().size(), 5u)
        << "slider, three parts, one tick";
    engine::Resources::ClearCache();
}

}  // namespace
