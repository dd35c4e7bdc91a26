// The speech bubble shows its localised text at once and switches its animator
// between "Show" and "Hide".
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITestSupport.h"
#include "shell/binding/Context.h"
#include "shell/texts/ConversationText.h"

namespace {

using engine::Object;

// The four components share one object. The tests hand the conversation its animator and its
// binder, while the label is only read to see what the binder has written.
class ConversationTextTest : public uitest::UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        Context::Init();
        // Clear walks Context::Root, so it comes after Init.
        Clear();
        Object* bubble = MakeRect(MakeCanvas(), "Bubble", {0, 0}, {300, 80})->gameObject();
        // No transitions: a fired trigger stays set, so the test reads what was fired.
        auto controller = engine::AnimatorController::FromJson(
            R"({"parameters": [{"name": "Show", "type": "trigger"}, {"name": "Hide", "type": "trigger"}],
                "states": [{"name": "Idle"}]})",
            "Bubble.json");
        ASSERT_TRUE(controller);
        animator = bubble->AddComponent<engine::Animator>();
        animator->SetController(controller);
        label = bubble->AddComponent<engine::Text>();
        binder = bubble->AddComponent<ContextTextMeshProUGUI>();
        conversation = bubble->AddComponent<ConversationText>();
        conversation->animator = animator;
        conversation->textContext = binder;
    }
    void TearDown() override {
        Clear();
        UITest::TearDown();
    }
    // Context::Root is static, so data set by one test would still be there in the next. SetUp and
    // TearDown both drop it key by key and leave "scratch" alone.
    static void Clear() {
        for (const std::string& key : Context::Root->Keys())
            if (key != "scratch") Context::Root->ClearData(key);
    }
    engine::Animator* animator = nullptr;
    engine::Text* label = nullptr;
    ContextTextMeshProUGUI* binder = nullptr;
    ConversationText* conversation = nullptr;
};

TEST_F(ConversationTextTest, ShowRendersTheLocalisedTextAtOnceAndEachCallClearsTheOtherTrigger) {
    Context::Root->SetData("/s.TUTORIAL_TAP", "Tap to steer");
    Context::Root->SetData("/s.TUTORIAL_HOLD", "Hold the line");
    // Sets Hide first so that Show has something to clear; otherwise the check on Hide below would
    // pass even if Show left it alone.
    animator->SetTrigger("Hide");

    conversation->Show("TUTORIAL_TAP");
    EXPECT_EQ(label->text(), "Tap to steer") << "before any frame";
    // Show wraps the bare name into a binding: "TUTORIAL_TAP" becomes "[/s.TUTORIAL_TAP]", which
    // resolves to the data set under that key above.
    EXPECT_EQ(binder->GetText(), "[/s.TUTORIAL_TAP]");
    EXPECT_TRUE(animator->GetBool("Show"));
    EXPECT_FALSE(animator->GetBool("Hide"));

    conversation->Hide();
    EXPECT_FALSE(animator->GetBool("Show"));
    EXPECT_TRUE(animator->GetBool("Hide"));
    EXPECT_EQ(label->text(), "Tap to steer") << "hiding keeps the text for the hide animation";

    conversation->Show("TUTORIAL_HOLD");
    EXPECT_EQ(label->text(), "Hold the line");
    EXPECT_TRUE(animator->GetBool("Show"));
    EXPECT_FALSE(animator->GetBool("Hide"));
}

TEST_F(ConversationTextTest, ADynamicBubbleFollowsItsTextAndOnlyThatText) {
    // Set before Show, so the binding made there is one that follows later changes.
    binder->dynamicBind = true;
    Context::Root->SetData("/s.GREETING", "Hello");
    Context::Root->SetData("/s.OTHER", "Other");
    conversation->Show("GREETING");
    EXPECT_EQ(label->text(), "Hello");
    // No Show and no frame comes between this and the check, so the label must change within
    // SetData itself.
    Context::Root->SetData("/s.GREETING", "Bonjour");
    EXPECT_EQ(label->text(), "Bonjour");
    conversation->Show("OTHER");
    // Writes to the key shown first. If its subscription had outlived the second Show, the label
    // would now read "Hallo".
    Context::Root->SetData("/s.GREETING", "Hallo");
    EXPECT_EQ(label->text(), "Other") << "the old text's subscription ended";
}

}  // namespace
