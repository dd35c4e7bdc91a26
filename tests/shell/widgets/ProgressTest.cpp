// The progress bar's fill and the progress counter's text and pop.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UITestSupport.h"
#include "shell/widgets/ProgressBar.h"
#include "shell/widgets/ProgressText.h"

namespace {

using engine::Object;

// Sets up the bar and the counter in code on a test canvas, calls them directly without running a
// frame, and reads the results back from the image, label and animator they drive.
class ProgressTest : public uitest::UITest {};

TEST_F(ProgressTest, BarFillsItsImage) {
    Object* canvas = MakeCanvas();
    auto* fill = MakeRect(canvas, "Fill", {0, 0}, {200, 20})->gameObject()->AddComponent<engine::UIImage>();
    fill->SetType(engine::ImageType::Filled);
    auto* bar = canvas->AddComponent<ProgressBar>();
    bar->fillImage = fill;
    bar->SetProgress(0.3f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 0.3f);
    // An amount over 1 must read back as a full bar, 1.0.
    bar->SetProgress(1.5f);
    EXPECT_FLOAT_EQ(fill->fillAmount(), 1.0f);
}

TEST_F(ProgressTest, CounterShowsNoMoreDoneThanThereIsAndPops) {
    Object* canvas = MakeCanvas();
    // The smallest controller that has the trigger: its one state has no transitions, so nothing
    // uses the trigger up and GetBool can read it afterwards.
    auto controller = engine::AnimatorController::FromJson(
        R"({"parameters": [{"name": "Show", "type": "trigger"}], "states": [{"name": "Idle"}]})", "Pop.json");
    ASSERT_TRUE(controller);
    Object* counter = MakeRect(canvas, "Counter", {0, 0}, {200, 60})->gameObject();
    counter->AddComponent<engine::Animator>()->SetController(controller);
    auto* label = counter->AddComponent<engine::Text>();
    auto* progress = counter->AddComponent<ProgressText>();
    progress->text = label;
    // Starts inactive so that Show() has a state to change.
    counter->SetActive(false);

    progress->Show();
    EXPECT_TRUE(counter->activeSelf());
    engine::Animator* animator = counter->GetComponent<engine::Animator>();
    struct Case {
        int value, max;
        const char* shown;
    };
    for (const Case& c : {Case{3, 10, "3/10"}, Case{12, 10, "10/10"}, Case{10, 10, "10/10"}}) {
        // Cleared before each call, so a set trigger can only come from this SetText. The value is
        // held to the maximum, so 12 of 10 reads "10/10"; the last case gives that same text again
        // and must still pop.
        animator->ResetTrigger("Show");
        progress->SetText(c.value, c.max);
        EXPECT_EQ(label->text(), c.shown);
        EXPECT_TRUE(animator->GetBool("Show"));
    }
    progress->Hide();
    EXPECT_FALSE(counter->activeSelf());
}

}  // namespace
