// The face bubble: faces by name, by face type and at random from a list, the pop
// trigger, and hiding its images while its target is behind the camera.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestSupport.h"
#include "shell/views/UIView.h"
#include "shell/texts/Emoji.h"

namespace {

using engine::Object;

// Each call makes a new sprite, though the pixels are alike. Shown relies on this, as it tells
// faces apart by pointer.
std::shared_ptr<engine::Sprite> MakeSprite() {
    return engine::Sprite::Create(engine::Texture::FromPixels(1, 1, std::vector<uint8_t>(4, 255)));
}

class EmojiTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        auto* hudRect = MakeRect(MakeCanvas(), "HUD", {0, 0}, {0, 0});
        hudRect->SetAnchors({0, 0}, {1, 1});
        hud = hudRect->gameObject()->AddComponent<UIView>();
        Object* bubble = MakeRect(hudRect->gameObject(), "Emoji", {0, 0}, {80, 80})->gameObject();
        auto controller = engine::AnimatorController::FromJson(
            R"({"parameters": [{"name": "Show", "type": "trigger"}], "states": [{"name": "Idle"}]})",
            "Emoji.json");
        ASSERT_TRUE(controller);
        animator = bubble->AddComponent<engine::Animator>();
        animator->SetController(controller);
        emoji = bubble->AddComponent<Emoji>();
        emoji->animator = animator;
        tip = MakeRect(bubble, "Tip", {0, -40}, {20, 20})->gameObject()->AddComponent<engine::UIImage>();
        face = MakeRect(bubble, "Face", {0, 0}, {60, 60})->gameObject()->AddComponent<engine::UIImage>();
        emoji->tip = tip;
        emoji->image = face;
        map = std::make_shared<SpriteMap>();
        // The order counts as well as the names: the template test below expects CONFOUNDED to
        // give the sprite at position 1, which is where "confounded" stands here.
        for (const char* name : {"angry", "confounded", "heart", "neutral", "sweat_smile"})
            map->entries.push_back({name, MakeSprite()});
        // The name lookup is built from the entries present at this moment, so Init follows the
        // loop that adds them.
        map->Init();
        emoji->spriteMap = map;
        // Runs last, once the animator, both images and the sprite map are in place.
        emoji->Init(hud);
    }
    // The face shown, by its name in the map; "" for none.
    std::string Shown() const {
        // Compares pointers. A face without a sprite matches no entry, since each entry holds a
        // real one, and falls through to "".
        for (const SpriteEntry& e : map->entries)
            if (e.sprite == face->sprite()) return e.name;
        return "";
    }
    UIView* hud = nullptr;
    engine::Animator* animator = nullptr;
    Emoji* emoji = nullptr;
    engine::UIImage* tip = nullptr;
    engine::UIImage* face = nullptr;
    std::shared_ptr<SpriteMap> map;
};

TEST_F(EmojiTest, ShowsTheFaceByNameOrByFaceTypeAndPops) {
    using F = Emoji::FaceType;
    struct Case {
        F type;
        const char* name;
    };
    for (const Case& c : {Case{F::ANGRY, "angry"}, Case{F::CONFOUNDED, "confounded"}, Case{F::HEART, "heart"},
                          Case{F::NEUTRAL, "neutral"}, Case{F::SWEAT_SMILE, "sweat_smile"}}) {
        SCOPED_TRACE(c.name);
        // The controller has no transitions to use the trigger up, so it would stay set from the
        // round before and the check below would prove nothing.
        animator->ResetTrigger("Show");
        emoji->Show(c.type);
        EXPECT_EQ(Shown(), c.name);
        EXPECT_TRUE(animator->GetBool("Show"));
        // The explicit std::string selects the overload that takes a name. It also puts "heart" on
        // the face, so in the rounds that follow a type that failed to change the sprite would be
        // noticed.
        emoji->Show(std::string("heart"));
        EXPECT_EQ(Shown(), "heart");
    }
    engine::LogCapture log;
    // The face still holds "heart" from the loop, so a null sprite shows that an unknown name
    // clears the old face instead of keeping it, and does so without logging.
    emoji->Show(std::string("wink"));
    EXPECT_EQ(face->sprite(), nullptr) << "a name the map lacks shows no face";
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(EmojiTest, ShowOfAListPicksEveryNameAndNothingElseAndAnEmptyListDoesNothing) {
    // A fixed seed gives the same draws on each run, so the counts below can't fail by chance now
    // and then.
    engine::Random::InitState(7);
    const std::vector<std::string> names = {"angry", "heart", "neutral"};
    std::map<std::string, int> seen;
    // With three names, 300 draws give about 100 each, and the floor of 60 leaves room for an
    // uneven spread. A face from outside the list, or none at all, would add a fourth key to seen.
    for (int i = 0; i < 300; i++) {
        emoji->Show(names);
        seen[Shown()]++;
    }
    EXPECT_EQ(seen.size(), 3u);
    for (const std::string& n : names) EXPECT_GT(seen[n], 60) << n;

    // Puts a known face up and takes the trigger back, so that a change of either by the empty
    // list would show.
    emoji->Show(Emoji::FaceType::ANGRY);
    animator->ResetTrigger("Show");
    emoji->Show(std::vector<std::string>{});
    EXPECT_EQ(Shown(), "angry");
    EXPECT_FALSE(animator->GetBool("Show"));
}

TEST_F(EmojiTest, ItsImagesAreHiddenWhileTheTargetIsBehindTheCamera) {
    Object* eye = Object::Create("Camera");
    // The camera looks along +z from z = -10. The target at z = 0 is 10 in front of it, at z = -20
    // it is 10 behind, and at z = 5 it is in front again.
    eye->transform().SetPosition({0, 0, -10});
    auto* camera = eye->AddComponent<engine::Camera>();
    Object* target = Object::Create("Driver");
    Tick();
    emoji->SetFollowTarget(&target->transform(), camera);
    Tick();
    EXPECT_TRUE(tip->enabled());
    EXPECT_TRUE(face->enabled());
    target->transform().SetPosition({0, 0, -20});
    Tick();
    EXPECT_FALSE(tip->enabled());
    EXPECT_FALSE(face->enabled());
    EXPECT_TRUE(emoji->gameObject()->activeSelf()) << "only the images go; the bubble keeps following";
    target->transform().SetPosition({1, 0, 5});
    Tick();
    EXPECT_TRUE(tip->enabled());
    EXPECT_TRUE(face->enabled());
}

TEST_F(EmojiTest, ABubbleTemplateWiresItsParts) {
    engine::Log::SetStderr(false);
    engine::LogCapture log;
    // ":Animator" names no object and resolves to the Animator on the bubble itself, while
    // "Tip:Image" and "Face:Image" name a child and the component on it.
    auto t = engine::Template::FromText(R"({"objects": [{"name": "Bubble", "components": [
        {"type": "RectTransform"}, {"type": "Animator"},
        {"type": "Emoji", "isActive": true, "animator": {"ref": ":Animator"},
         "spriteMap": {"asset": "UI/Flags/LangSpriteMap"},
         "tip": {"ref": "Tip:Image"}, "image": {"ref": "Face:Image"}}],
        "children": [{"name": "Tip", "components": [{"type": "RectTransform"}, {"type": "Image"}]},
                     {"name": "Face", "components": [{"type": "RectTransform"}, {"type": "Image"}]}]}]})",
                                        "Bubble.json");
    engine::Log::SetStderr(true);
    ASSERT_TRUE(t) << (log.Lines().empty() ? "" : log.Lines().front().text);
    Object* o = world->Instantiate(*t);
    ASSERT_NE(o, nullptr);
    auto* loaded = o->GetComponent<Emoji>();
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->spriteMap);
    ASSERT_NE(loaded->image.Get(), nullptr);
    EXPECT_EQ(loaded->animator.Get(), o->GetComponent<engine::Animator>());
    loaded->Show(Emoji::FaceType::CONFOUNDED);
    // The map here holds flags, not faces, so the expected sprite is given by position: CONFOUNDED
    // stands for entry 1.
    EXPECT_EQ(loaded->image->sprite(), loaded->spriteMap->GetSprite(1));
    // Reaches both images through the references the template filled in, so it also shows that tip
    // was wired.
    loaded->SetVisible(false);
    EXPECT_FALSE(loaded->tip->enabled());
    EXPECT_FALSE(loaded->image->enabled());
}

}  // namespace
