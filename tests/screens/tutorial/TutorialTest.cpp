// A level's tutorial script over the shipped overlay: lines run only once the overlay is
// there and stop at the level's waits, hand hints (a swipe slides and starts again), the
// script's pauses settled on unload, displays replaced by name, commands the runner does
// not know handed to the level, and unloading takes the tutorial's own overlay away even
// when another view lies above it or its push has not completed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../level/LevelScreenRig.h"
#include "engine/core/Resources.h"
#include "gameplay/base/Tutorial.h"
#include "gameplay/sample/Level.h"
#include "screens/tutorial/TutorialView.h"

namespace {

using Lines = std::vector<std::string>;
using Hand = TutorialView::HandAnimationType;

// A level that supplies the waits ("Wait Flag NAME", "Wait Time SECONDS") and positions
// (two words, x and y) and records the commands the runner hands to it.
class TutorialLevel : public Sample::Level {
    DG_COMPONENT("TestTutorialLevel")
public:
    std::map<std::string, bool> flags;
    Lines commands;  // "command@pos:word word ..."

    class FlagWait : public Base::TutorialWaitCommand {
    public:
        FlagWait(Base::Tutorial& t, TutorialLevel& l, std::string f)
            : TutorialWaitCommand(t), level(l), flag(std::move(f)) {}
        void Begin() override { level.commands.push_back("begin " + flag); }
        void End() override { level.commands.push_back("end " + flag); }
        bool Poll(float) override { return level.flags[flag]; }
        TutorialLevel& level;
        std::string flag;
    };
    class TimeWait : public Base::TutorialWaitCommand {
    public:
        TimeWait(Base::Tutorial& t, float s) : TutorialWaitCommand(t), left(s) {}
        bool Poll(float dt) override { return (left -= dt) <= 0; }
        float left;
    };

    std::unique_ptr<Base::TutorialWaitCommand> CreateTutorialWaitCommand(Base::Tutorial& t,
                                                                         const Lines& words,
                                                                         int& pos) override {
        const std::string kind = Next(words, pos), arg = Next(words, pos);
        if (kind == "Flag") return std::make_unique<FlagWait>(t, *this, arg);
        if (kind == "Time") return std::make_unique<TimeWait>(t, std::strtof(arg.c_str(), nullptr));
        return nullptr;
    }
    engine::Vec2 GetTutorialScreenPosition(const Lines& words, int& pos) override {
        const float x = std::strtof(Next(words, pos).c_str(), nullptr);
        return {x, std::strtof(Next(words, pos).c_str(), nullptr)};
    }
    void RunTutorialCommand(const std::string& command, const Lines& words, int& pos) override {
        std::string line = command + "@" + std::to_string(pos) + ":";
        for (size_t i = static_cast<size_t>(pos); i < words.size(); i++)
            line += (i > size_t(pos) ? " " : "") + words[i];
        commands.push_back(line);
    }

private:
    static std::string Next(const Lines& words, int& pos) {
        return static_cast<size_t>(pos) < words.size() ? words[static_cast<size_t>(pos++)] : std::string();
    }
};
DG_REGISTER_COMPONENT(TutorialLevel)

class TutorialTest : public viewtest::ViewsTest {
protected:
    void SetUp() override {
        ViewsTest::SetUp();
        level = engine::Object::Create("Level")->AddComponent<TutorialLevel>();
        level->Init(&host);
        level->totalTime = 1e6f;
        level->BeginLevel(false);
    }
    static void AddScript(const std::string& name, const std::string& text) {
        auto asset = std::make_shared<engine::TextAsset>();
        asset->text = text;
        engine::Resources::Add<engine::TextAsset>("Tutorials/" + name, asset);
    }
    // Loads and steps the level until the overlay's push has completed.
    TutorialView* Start(const std::string& name) {
        EXPECT_TRUE(level->LoadTutorial(name));
        RunUntilReady();
        return manager->GetActiveView<TutorialView>(UILayer::FOREGROUND);
    }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(host.calls.begin(), host.calls.end(), call));
    }

    leveltest::RecordingHost host;
    TutorialLevel* level = nullptr;
};

TEST_F(TutorialTest, AScriptRunsToEachWaitWithItsHandHintsAndHandsUnknownLinesToTheLevel) {
    AddScript("Steer",
              "Wait Flag start\n"
              "  PauseGame  \n"
              "ShowHandSwipe 100 500 400 500\n"
              "Wait Flag swiped\n"
              "HideHand\n"
              "ShowHandTap 300 200\n"
              "Highlight note 3\n"
              "Wait Unknown\n"
              "ShowHandTapAndHold 50 60\n"
              "Wait Time 0.5\n"
              "ShowHandRelease 70 80\n"
              "ResumeGame\n"
              "\n");
    ASSERT_TRUE(level->LoadTutorial("Steer"));
    Base::Tutorial* tutorial = level->GetTutorial();
    ASSERT_NE(tutorial, nullptr);
    RunUntilReady();
    TutorialView* view = manager->GetActiveView<TutorialView>(UILayer::FOREGROUND);
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->IsHandShown());

    // A first wait holds everything behind it.
    level->UpdateLevel(0.1f);
    EXPECT_EQ(tutorial->GetCurrentLine(), 1);
    EXPECT_EQ(level->commands, Lines{"begin start"});
    level->UpdateLevel(0.1f);
    EXPECT_EQ(tutorial->GetPauseCount(), 0);

    level->flags["start"] = true;
    level->UpdateLevel(0.1f);
    EXPECT_EQ(tutorial->GetPauseCount(), 1) << "a line is trimmed before it is read";
    EXPECT_EQ(host.calls, Lines{"PauseGame"});
    ASSERT_TRUE(view->IsHandShown());
    EXPECT_EQ(view->GetHandAnimationType(), Hand::SWIPE);
    const engine::Vec2 from = view->GetLocalPos({100, 500}), to = view->GetLocalPos({400, 500});
    EXPECT_FLOAT_EQ(view->GetHandLocalPosition().x, from.x);

    // The hand slides toward the end point on real time and starts again from the first.
    float last = from.x;
    bool movedOn = false, wrapped = false;
    for (int frame = 0; frame < 240 && !wrapped; frame++) {
        Tick();
        const float x = view->GetHandLocalPosition().x;
        if (x > last) movedOn = true;
        if (x < last) wrapped = true;
        EXPECT_LE(x, to.x + 0.01f);
        last = x;
    }
    EXPECT_TRUE(movedOn);
    EXPECT_TRUE(wrapped);
    EXPECT_FLOAT_EQ(view->GetHandLocalPosition().x, from.x);

    level->flags["swiped"] = true;
    level->UpdateLevel(0.1f);
    // HideHand, a tap, the level's own line, a wait the level does not make (no wait), a
    // hold, then the timed wait.
    EXPECT_EQ(level->commands,
              (Lines{"begin start", "end start", "begin swiped", "end swiped", "Highlight@1:note 3"}));
    EXPECT_EQ(view->GetHandAnimationType(), Hand::TAP_AND_HOLD);
    EXPECT_FLOAT_EQ(view->GetHandLocalPosition().x, view->GetLocalPos({50, 60}).x);
    EXPECT_TRUE(tutorial->IsWaiting());
    EXPECT_EQ(view->handAnimator->GetInteger(TutorialView::ANIMATION_PARAMETER), 1);

    level->UpdateLevel(0.3f);
    EXPECT_TRUE(tutorial->IsWaiting());
    level->UpdateLevel(0.3f);
    EXPECT_FALSE(tutorial->IsWaiting());
    EXPECT_EQ(view->GetHandAnimationType(), Hand::RELEASE);
    EXPECT_EQ(view->handAnimator->GetInteger(TutorialView::ANIMATION_PARAMETER), 2);
    EXPECT_EQ(tutorial->GetPauseCount(), 0);
    EXPECT_EQ(host.calls, (Lines{"PauseGame", "ResumeGame"}));
    // The empty last line went to the level as a command of its own.
    EXPECT_EQ(level->commands.back(), "@1:");
    EXPECT_EQ(tutorial->GetCurrentLine(), tutorial->GetTotalLines());
}

TEST_F(TutorialTest, PausesTheScriptLeftAreUndoneOnceEachOnUnloadAndNeverBelowZero) {
    struct Case {
        const char* script;
        int pauses;   // left by the script
        int resumes;  // made by Unload
    };
    for (const Case& c : {Case{"PauseGame\nPauseGame\nPauseGame", 3, 3},
                          Case{"PauseGame\nResumeGame\nResumeGame", -1, 0}, Case{"ShowHandTap 1 2", 0, 0}}) {
        SCOPED_TRACE(c.script);
        host.calls.clear();
        AddScript("Pauses", c.script);
        ASSERT_NE(Start("Pauses"), nullptr);
        level->UpdateLevel(0);
        EXPECT_EQ(level->GetTutorial()->GetPauseCount(), c.pauses);
        const int before = Count("ResumeGame");
        level->UnloadTutorial();
        EXPECT_EQ(level->GetTutorial(), nullptr);
        EXPECT_EQ(Count("ResumeGame") - before, c.resumes);
        RunUntilReady();
        EXPECT_TRUE(manager->IsLayerEmpty(UILayer::FOREGROUND));
    }
}

TEST_F(TutorialTest, EndingTheLevelUnloadsTheTutorialAndResumesTheGame) {
    AddScript("End", "PauseGame\nWait Flag never");
    ASSERT_NE(Start("End"), nullptr);
    level->UpdateLevel(0);
    level->EndLevel(false);
    EXPECT_EQ(level->GetTutorial(), nullptr);
    EXPECT_EQ(host.calls, (Lines{"PauseGame", "ResumeGame"}));
    RunUntilReady();
    EXPECT_TRUE(manager->IsLayerEmpty(UILayer::FOREGROUND));
}

TEST_F(TutorialTest, UnloadingRemovesTheTutorialsOwnOverlayAndNotTheViewAboveIt) {
    AddScript("Own", "ShowHandTap 10 10");
    ASSERT_NE(Start("Own"), nullptr);
    // The pause screen, say, opened over the tutorial.
    PushNow(AddView("Above", {}));
    level->UnloadTutorial();
    RunUntilReady();
    EXPECT_EQ(Names(UILayer::FOREGROUND), Lines{"Above"});
    EXPECT_EQ(manager->GetActiveView<TutorialView>(UILayer::FOREGROUND), nullptr);
}

TEST_F(TutorialTest, UnloadingBeforeTheOverlayArrivedStillTakesItAway) {
    AddScript("Early", "PauseGame");
    // A view with a show animation keeps the manager busy: the overlay's push waits.
    manager->PushView(AddView("Busy", {false, true, "UI/Animators/ViewFade"}), UILayer::OVERLAY);
    ASSERT_FALSE(manager->IsReady());
    ASSERT_TRUE(level->LoadTutorial("Early"));
    level->UpdateLevel(0);
    EXPECT_EQ(level->GetTutorial()->GetPauseCount(), 0) << "no line runs before the overlay is there";
    level->UnloadTutorial();
    RunUntilReady();
    Tick();
    RunUntilReady();
    EXPECT_TRUE(manager->IsLayerEmpty(UILayer::FOREGROUND));
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(TutorialTest, AMissingScriptRunsNoTutorialAndPushesNothing) {
    AddScript("Other", "PauseGame");
    ASSERT_NE(Start("Other"), nullptr);
    EXPECT_FALSE(level->LoadTutorial("Missing"));
    EXPECT_EQ(level->GetTutorial(), nullptr);
    RunUntilReady();
    EXPECT_TRUE(manager->IsLayerEmpty(UILayer::FOREGROUND)) << "the running tutorial was unloaded first";
}

TEST_F(TutorialTest, DisplaysAreReplacedByNameAndArgumentlessLinesDoNothing) {
    AddScript("Displays",
              "AttachDisplay arrow UI/Pieces/Panel\n"
              "AttachDisplay arrow UI/Pieces/Panel\n"
              "AttachDisplay box UI/Pieces/Panel\n"
              "AttachDisplay lonely\n"
              "AttachDisplay\n"
              "DetachDisplay\n"
              "DetachDisplay box\n"
              "DetachDisplay missing");
    TutorialView* view = Start("Displays");
    ASSERT_NE(view, nullptr);
    level->UpdateLevel(0);
    Tick();
    EXPECT_EQ(view->DisplayCount(), 1u);
    engine::Object* arrow = view->GetDisplay("arrow");
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->parent(), view->attachmentRoot.Get());
    // One object under the root: the first arrow was destroyed.
    EXPECT_EQ(view->attachmentRoot->transform().childCount(), 1);
}

TEST(TutorialWords, LinesSplitAtSingleSpaces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(Base::Tutorial::SplitWords("ShowHandTap 1 2"), (V{"ShowHandTap", "1", "2"}));
    EXPECT_EQ(Base::Tutorial::SplitWords("  Wait Flag x \r"), (V{"Wait", "Flag", "x"}));
    EXPECT_EQ(Base::Tutorial::SplitWords("A  B"), (V{"A", "", "B"}));
    EXPECT_EQ(Base::Tutorial::SplitWords(""), (V{""}));
}

}  // namespace
