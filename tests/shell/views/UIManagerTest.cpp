// The view manager: the three stacks, queued requests carried out one per frame in order,
// the hooks' order, covering and uncovering, pushes while the game is paused, the safety
// time-out of a view's animation, closes, the ready wait and the overlay fades.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "support/ViewTestSupport.h"

namespace viewtest {
namespace {

using Lines = std::vector<std::string>;
constexpr UILayer FG = UILayer::FOREGROUND;
const std::string kFade = "UI/Animators/ViewFade";
const std::string kPopup = "UI/Animators/ViewPopup";

// Matches whole lines, so the view's name and the hook must both be given, as in
// "B:OnDeactivated".
bool Logged(const std::string& line) { return std::find(Log().begin(), Log().end(), line) != Log().end(); }

class UIManagerTest : public ViewsTest {};

TEST_F(UIManagerTest, ViewWithoutAnimatorIsPushedBeforePushViewReturns) {
    std::string path = AddView("Plain", {});
    UIView* got = nullptr;
    manager->PushView(path, FG, [&](UIView* v) {
        got = v;
        Log().push_back("callback");
    });
    // There is no Tick before this check, so the whole push ran inside the call. Without an
    // animator PlayShow leads straight to OnShown, with no StartShow or EndShow between, and the
    // callback comes last.
    EXPECT_EQ(Log(),
              (Lines{"Plain:OnLoaded", "Plain:PlayShow", "Plain:OnShown", "Plain:OnActivated", "callback"}));
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(manager->IsReady());
    EXPECT_EQ(got->GetLayer(), FG);
    EXPECT_EQ(got->GetTemplatePath(), path) << "the view knows what it was made from";
    // Index 1 is the parent object for views of the foreground layer.
    EXPECT_EQ(got->gameObject()->parent(), manager->LayerTransforms[1].Get());
    EXPECT_EQ(Names(FG), Lines{"Plain"});
    EXPECT_TRUE(manager->IsLayerEmpty(UILayer::BACKGROUND));
}

TEST_F(UIManagerTest, HooksRunInOrderOverAViewsLife) {
    // The values after the name are, in order, whether the view is full-screen, its showDefault
    // flag, and the path of its animator controller, where an empty path means no animator.
    std::string a = AddView("A", {true, false, kFade});
    std::string b = AddView("B", {true, false, kFade});
    PushNow(a);
    EXPECT_EQ(Log(),
              (Lines{"A:OnLoaded", "A:PlayShow", "A:StartShow", "A:EndShow", "A:OnShown", "A:OnActivated"}));
    Log().clear();
    PushNow(b);
    // B is completely shown and activated before A is deactivated and hides, so the layer is never
    // without a visible view during the change.
    EXPECT_EQ(Log(), (Lines{"B:OnLoaded", "B:PlayShow", "B:StartShow", "B:EndShow", "B:OnShown",
                            "B:OnActivated", "A:OnDeactivated", "A:PlayHide", "A:StartHide", "A:EndHide"}));
    EXPECT_EQ(Names(FG), (Lines{"A", "B"}));

    Log().clear();
    manager->PopView(FG, [] { Log().push_back("popped"); });
    RunUntilReady();
    // The view beneath is shown again before the popped one hides.
    EXPECT_EQ(Log(), (Lines{"A:OnActivated", "B:OnDeactivated", "A:PlayShow", "A:StartShow", "A:EndShow",
                            "B:PlayHide", "B:StartHide", "B:EndHide", "B:OnUnloaded", "popped"}));
    Log().clear();
    manager->PopView(FG);
    RunUntilReady();
    // Nothing lies beneath the last view, so no other view's hooks appear, but it still plays its
    // hide animation before it is unloaded.
    EXPECT_EQ(Log(), (Lines{"A:OnDeactivated", "A:PlayHide", "A:StartHide", "A:EndHide", "A:OnUnloaded"}));
    EXPECT_TRUE(manager->IsLayerEmpty(FG));
}

TEST_F(UIManagerTest, FullScreenViewHidesDownToTheFirstFullScreenViewAndShowsThemBackBeforeItHides) {
    // Gives the overlay layer a view, so the check further down can show that the foreground's
    // covering doesn't reach it.
    PushNow(AddView("Splash", {}), UILayer::OVERLAY);
    // D is hidden by A already; the walks below must stop at A and leave it so.
    PushNow(AddView("D", {true, false, kFade}));
    PushNow(AddView("A", {true, true, ""}));
    Tick();
    Log().clear();
    // A view that is not full-screen hides nothing.
    PushNow(AddView("B", {false, false, kFade}));
    // A is no longer the top and is told so, but it has no hide lines because B doesn't cover it.
    EXPECT_EQ(Log(), (Lines{"B:OnLoaded", "B:PlayShow", "B:StartShow", "B:EndShow", "B:OnShown",
                            "B:OnActivated", "A:OnDeactivated"}));
    Log().clear();
    PushNow(AddView("C", {true, true, ""}));
    // B plays its hide animation, A (showDefault) is switched off, and the walk stops at A.
    EXPECT_EQ(Log(), (Lines{"C:OnLoaded", "C:PlayShow", "C:OnShown", "C:OnActivated", "B:OnDeactivated",
                            "B:PlayHide", "B:StartHide", "B:EndHide", "A:disabled"}));
    // From the bottom the stack is D, A, B, C, so index 1 is A, the view that C's push switched
    // off.
    auto views = manager->GetViews(FG);
    ASSERT_EQ(views.size(), 4u);
    EXPECT_FALSE(views[1]->IsActive());
    EXPECT_TRUE(manager->GetViews(UILayer::OVERLAY)[0]->IsActive()) << "other layers are left alone";

    Log().clear();
    manager->PopView(FG);
    RunUntilReady();
    // The walk down from C shows B with its animation, enables A and ends there because A is
    // full-screen. No line for D appears, as A still covers it. C has no animator, so its PlayHide
    // leads straight to OnUnloaded.
    EXPECT_EQ(Log(), (Lines{"B:OnActivated", "C:OnDeactivated", "B:PlayShow", "B:StartShow", "B:EndShow",
                            "A:enabled", "C:PlayHide", "C:OnUnloaded"}));
    // Popping a view that is not full-screen shows nothing again.
    Log().clear();
    manager->PopView(FG);
    RunUntilReady();
    // A is activated as the new top but gets no PlayShow, because B never hid it.
    EXPECT_EQ(Log(), (Lines{"A:OnActivated", "B:OnDeactivated", "B:PlayHide", "B:StartHide", "B:EndHide",
                            "B:OnUnloaded"}));
    EXPECT_EQ(Names(FG), (Lines{"D", "A"}));
}

TEST_F(UIManagerTest, RequestsMadeWhileBusyRunOnePerFrameInOrder) {
    std::string slow = AddView("Slow", {false, true, kFade});
    std::string plain = AddView("Plain", {});
    // Pairs each finished request with the frame it finished in, so both the order and the spacing
    // can be checked.
    std::vector<std::pair<std::string, int64_t>> ran;
    auto note = [&](std::string what) { ran.emplace_back(std::move(what), engine::Time::frameCount()); };
    auto name = [](UIView* v) { return v ? BaseName(v->gameObject()) : std::string("none"); };

    // Starts at once, and its show animation keeps the manager busy. The three requests made after
    // it therefore have to queue.
    manager->PushView(slow, FG, [&](UIView*) { note("push Slow"); });
    ASSERT_TRUE(manager->IsInTransition());
    manager->PushView(plain, FG, [&](UIView*) {
        note("push Plain");
        // Requests wait behind the queued ones even though no transition runs now.
        EXPECT_FALSE(manager->IsInTransition());
        // Made from inside a callback while two older requests still wait, so it joins the end of
        // the queue and is answered after the pop.
        manager->GetTopView(UILayer::OVERLAY, [&](UIView* v) { note("top overlay " + name(v)); });
    });
    manager->GetTopView(FG, [&](UIView* v) { note("top " + name(v)); });
    manager->PopView(FG, [&] { note("pop"); });
    EXPECT_TRUE(ran.empty());
    RunUntilReady();

    Lines order;
    for (auto& r : ran) order.push_back(r.first);
    // "top Plain" shows that the lookup saw the stack as the push before it had left it. The last
    // entry is "none" because the overlay layer is empty and the callback gets null.
    EXPECT_EQ(order, (Lines{"push Slow", "push Plain", "top Plain", "pop", "top overlay none"}));
    // If "push Slow" is noted in frame n, the other four fall in n + 1 to n + 4. Two requests in
    // one frame, or a frame left idle, would break this.
    for (size_t i = 1; i < ran.size(); i++)
        EXPECT_EQ(ran[i].second, ran[i - 1].second + 1)
            << ran[i].first << " runs in the frame after the one before";
    EXPECT_EQ(Names(FG), Lines{"Slow"});
}

TEST_F(UIManagerTest, SecondPopOfAFrameRunsInTheFrameAfterTheFirstEnds) {
    PushNow(AddView("A", {false, true, kFade}));
    PushNow(AddView("B", {false, true, kFade}));
    Log().clear();
    // -1 means not seen yet; the loop below ends once the second pop has started.
    int64_t firstDone = -1, secondStart = -1;
    manager->PopView(FG, [&] { firstDone = engine::Time::frameCount(); });
    EXPECT_TRUE(Logged("B:OnDeactivated")) << "the first starts at once";
    manager->PopView(FG);
    EXPECT_FALSE(Logged("A:OnDeactivated"));
    // The limit of 200 frames turns a second pop that never starts into a failed check instead of
    // an endless loop.
    for (int i = 0; i < 200 && secondStart < 0; i++) {
        Tick();
        if (Logged("A:OnDeactivated")) secondStart = engine::Time::frameCount();
    }
    ASSERT_GT(firstDone, 0);
    EXPECT_EQ(secondStart, firstDone + 1);
    RunUntilReady();
    EXPECT_TRUE(manager->IsLayerEmpty(FG));
}

TEST_F(UIManagerTest, EmptyLayersAndLookups) {
    bool called = false;
    manager->PopView(FG, [&] { called = true; });
    EXPECT_FALSE(called) << "a pop of an empty layer calls nothing";
    EXPECT_TRUE(manager->IsReady());
    // A marker that is never dereferenced. Starting from null, the check below couldn't tell a
    // callback that delivered null from one that never ran.
    UIView* top = reinterpret_cast<UIView*>(1);
    manager->GetTopView(UILayer::BACKGROUND, [&](UIView* v) { top = v; });
    EXPECT_EQ(top, nullptr);

    // A plain view below two recording ones: GetActiveView finds the lowest match at once.
    engine::Resources::Add(
        "UI/Views/Test/Base",
        engine::Template::FromText(R"({"objects": [{"name": "Base", "components": [{"type": "RectTransform"},
                                      {"type": "UIView"}]}]})",
                                   "Base.json"));
    UIView* base = PushNow("UI/Views/Test/Base");
    UIView* first = PushNow(AddView("First", {}));
    PushNow(AddView("Second", {}));
    // Slow is still animating and Queued still waiting when GetActiveView is called below, so its
    // answers show that it reads the stack directly and doesn't join the queue as GetTopView does.
    manager->PushView(AddView("Slow", {false, true, kFade}), FG);
    manager->PushView(AddView("Queued", {}), FG);
    EXPECT_EQ(manager->GetActiveView<RecordingView>(FG), first);
    EXPECT_EQ(manager->GetActiveView<UIView>(FG), base);
    EXPECT_EQ(manager->GetActiveView<RecordingView>(UILayer::OVERLAY), nullptr);
    RunUntilReady();
    ASSERT_EQ(Names(FG), (Lines{"Base", "First", "Second", "Slow", "Queued"}));

    // Popping by view pops the top of the view's layer.
    manager->PopView(first);
    RunUntilReady();
    // Asking for First to be popped removed Queued, the top of the layer, and First itself stayed.
    EXPECT_EQ(Names(FG), (Lines{"Base", "First", "Second", "Slow"}));
}

TEST_F(UIManagerTest, ShippedShowAndHideAnimationsRunWhileTheGameIsPaused) {
    for (const std::string& controller : {kFade, kPopup}) {
        SCOPED_TRACE(controller);
        // With the scale at 0 scaled time stands still, so the animations can only finish if they
        // run on real time.
        engine::Time::SetTimeScale(0);
        int frames = 0;
        UIView* v = nullptr;
        // The manager keeps each path's template for the run: one name per controller.
        std::string name = "Paused" + std::to_string(controller.size());
        // The two controller paths are 21 and 22 characters long, which gives the views the names
        // Paused21 and Paused22. With a single name the second round would get the first round's
        // template and test the same controller twice.
        manager->PushView(AddView(name, {false, true, controller}), FG, [&](UIView* got) { v = got; });
        frames = RunUntilReady(600);
        ASSERT_NE(v, nullptr);
        // A frame is 1/60 s, so 30 frames are half a second, twice what the animation needs. The
        // limit of 600 only bounds the wait if it never ends.
        EXPECT_LT(frames, 30) << "a quarter of a second of real time, not for ever";
        EXPECT_TRUE(Logged(name + ":EndShow"));
        auto* group = v->GetComponent<engine::CanvasGroup>();
        // The view must end fully opaque, open to input and at full size, whichever of these
        // values the controller animates.
        EXPECT_FLOAT_EQ(group->alpha, 1.0f);
        EXPECT_TRUE(group->blocksRaycasts);
        EXPECT_NEAR(v->transform().localScale().x, 1.0f, 1e-4f);
        manager->PopView(FG);
        EXPECT_LT(RunUntilReady(600), 30);
        EXPECT_TRUE(Logged(name + ":OnUnloaded"));
        Log().clear();
    }
}

TEST_F(UIManagerTest, AnimationThatNeverEndsIsCutOffWithAWarning) {
    // A controller on scaled time stands still while the game is paused.
    auto scaled = engine::AnimatorController::FromJson(R"({"updateMode": "scaled",
        "parameters": [{"name": "Show", "type": "trigger"}, {"name": "Hide", "type": "trigger"}],
        "clips": [{"name": "Clip", "length": 0.2, "events": [{"time": 0.2, "name": "OnEndPlayingAnimShow"},
                                                              {"time": 0.2, "name": "OnEndPlayingAnimHide"}]}],
        "states": [{"name": "Idle"}, {"name": "Play", "clip": "Clip"}],
        "anyState": [{"to": "Play", "conditions": [{"parameter": "Show"}], "canTransitionToSelf": true},
                     {"to": "Play", "conditions": [{"parameter": "Hide"}], "canTransitionToSelf": true}]})",
                                                       "Scaled.json");
    ASSERT_TRUE(scaled);
    engine::Resources::Add("Test/ScaledView", scaled);
    // Turns the time-out from seconds into frames, at 60 frames a second.
    const int timeoutFrames = static_cast<int>(UIManager::ANIMATION_TIMEOUT * 60);
    for (bool show : {true, false}) {
        SCOPED_TRACE(show ? "show" : "hide");
        Log().clear();
        engine::LogCapture log;
        std::string path = AddView("Stuck", {false, true, "Test/ScaledView"});
        // To stick on show, time stops before the push. To stick on hide, the view must first get
        // through its show animation, so time runs for the push and stops just before the pop.
        if (show) {
            engine::Time::SetTimeScale(0);
            manager->PushView(path, FG);
        } else {
            PushNow(path);
            engine::Time::SetTimeScale(0);
            manager->PopView(FG);
        }
        // Ten frames short of the time-out the manager must still be waiting, with no warning yet.
        // The up to 30 frames that follow carry it past the limit.
        Tick(timeoutFrames - 10);
        EXPECT_TRUE(manager->IsInTransition());
        EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0u);
        RunUntilReady(30);
        // The quote before Stuck is left open on purpose, so the match holds whatever follows in
        // the object's name.
        EXPECT_TRUE(log.Contains(std::string("the ") + (show ? "show" : "hide") + " animation of \"Stuck"));
        EXPECT_TRUE(Logged(show ? "Stuck:OnShown" : "Stuck:OnUnloaded"));
        EXPECT_TRUE(Logged(show ? "Stuck:EndShow" : "Stuck:EndHide")) << "ended as its clip would have";
        // Time has to run again for the pop below to end through its clip, and for the push in the
        // next round.
        engine::Time::SetTimeScale(1);
        if (show) {
            manager->PopView(FG);
            RunUntilReady();
        }
        EXPECT_TRUE(manager->IsLayerEmpty(FG));
    }
}

TEST_F(UIManagerTest, SecondCloseOfAViewNeverPopsTheViewBeneath) {
    struct Case {
        const char* name;
        const char* view;
        std::string controller;  // of the closed view
        bool busy;               // the manager is in another transition when the closes come
    };
    // The second close arrives at three different moments: while the first one's hide animation
    // runs, while the first one's pop is still queued behind another transition, and after the
    // view has already left the stack.
    for (const Case& c :
         {Case{"while it hides", "Hiding", kFade, false}, Case{"while its pop waits", "Waiting", kFade, true},
          Case{"after it went at once", "Gone", "", false}}) {
        SCOPED_TRACE(c.name);
        PushNow(AddView("Beneath", {}));
        UIView* top = PushNow(AddView(c.view, {false, true, c.controller}));
        // Pushed to another layer, so it occupies the manager without changing the foreground
        // stack. Both closes then come while the pop can't start.
        if (c.busy) manager->PushView(AddView("Busy", {false, true, kFade}), UILayer::OVERLAY);
        top->OnClose();
        // Moves one frame into the hide animation. The busy case skips this so that both closes
        // arrive while the pop waits, and a view without an animator is already off the stack.
        if (!c.busy && !c.controller.empty()) {
            Tick();
            ASSERT_TRUE(manager->IsInTransition());
        }
        top->OnClose();
        RunUntilReady();
        Tick();
        // If the second close had counted as another pop, Beneath would be gone too.
        ASSERT_EQ(Names(FG), Lines{"Beneath"});
        // The view beneath still closes.
        manager->GetViews(FG)[0]->OnClose();
        RunUntilReady();
        EXPECT_TRUE(manager->IsLayerEmpty(FG));
        // Takes Busy off again, so the overlay layer is left empty.
        if (c.busy) {
            manager->PopView(UILayer::OVERLAY);
            RunUntilReady();
        }
    }
}

TEST_F(UIManagerTest, PushOfWhatIsNoViewTemplateIsLoggedAndAnsweredWithNothing) {
    // Loads without trouble but has no UIView, so the push fails at a later point than it does for
    // the missing path.
    engine::Resources::Add(
        "UI/Views/Test/NotAView",
        engine::Template::FromText(R"({"objects": [{"name": "NotAView"}]})", "NotAView.json"));
    for (const char* path : {"UI/Views/Test/Missing", "UI/Views/Test/NotAView"}) {
        SCOPED_TRACE(path);
        engine::LogCapture log;
        bool called = false;
        // Starts as a non-null marker, so the null checked below must have come through the
        // callback.
        UIView* got = reinterpret_cast<UIView*>(1);
        manager->PushView(path, FG, [&](UIView* v) {
            called = true;
            got = v;
        });
        EXPECT_TRUE(called);
        EXPECT_EQ(got, nullptr);
        EXPECT_TRUE(manager->IsReady()) << "the manager is not left in transition";
        EXPECT_TRUE(log.Contains(path));
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
        Tick();
        // Nothing may be left under the foreground layer, including any object made from NotAView
        // before it was found to have no view.
        EXPECT_EQ(manager->LayerTransforms[1]->transform().childCount(), 0);
    }
}

// Notes the frame in which the wait ended. The routine writes through doneFrame later, so the
// variable must outlive it.
engine::Routine AwaitReady(UIManager* m, int64_t* doneFrame) {
    co_await m->WaitForReady();
    *doneFrame = engine::Time::frameCount();
}

TEST_F(UIManagerTest, WaitForReadyEndsInTheFirstReadyFrame) {
    // A bare component, needed only because routines are started on one.
    auto* host = engine::Object::Create("Host")->AddComponent<engine::Component>();
    int64_t done = -1;
    // StartRoutine runs the routine up to its first real wait. With the manager ready there is
    // none, so done is set before the call returns.
    host->StartRoutine(AwaitReady(manager, &done));
    EXPECT_EQ(done, engine::Time::frameCount()) << "at once when ready";

    int64_t readyFrame = -1;
    done = -1;
    manager->PushView(AddView("Slow", {false, true, kFade}), FG);
    // Queued behind Slow, so the manager isn't ready as soon as the animation ends: this request
    // has to be answered first.
    manager->GetTopView(FG, [&](UIView*) {});
    host->StartRoutine(AwaitReady(manager, &done));
    // Gives up at frame 1000 if the routine never ends. Ready is read after each Tick, so
    // readyFrame is the first frame that ended with the manager ready.
    while (done < 0 && engine::Time::frameCount() < 1000) {
        Tick();
        if (readyFrame < 0 && manager->IsReady()) readyFrame = engine::Time::frameCount();
    }
    EXPECT_EQ(done, readyFrame);
}

// The fades report no end of their own, so this wrapper awaits one and then sets the flag. It
// takes the routine by value and moves it into the wait.
engine::Routine RunToEnd(engine::Routine r, bool* done) {
    co_await std::move(r);
    *done = true;
}

TEST_F(UIManagerTest, OverlayFadesRunOnRealTime) {
    engine::UIImage* overlay = manager->overlay.Get();
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    // The alpha of 0.5 is there to be ignored: the fade runs from 0 to 1 and takes only red, green
    // and blue from this colour.
    manager->overlayColor = engine::Color(0.2f, 0.4f, 0.6f, 0.5f);
    engine::Time::SetTimeScale(0);
    auto* host = engine::Object::Create("Host")->AddComponent<engine::Component>();
    Tick();  // the fade's first step takes the last frame's time

    bool done = false;
    // The first step runs inside StartRoutine, so the overlay is already active, and still fully
    // transparent, before any frame passes.
    host->StartRoutine(RunToEnd(manager->FadeInOverlay(), &done));
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(overlay->color().a, 0.0f);
    Tick(6);
    // Alpha moves by 4 per second, or 4/60 per frame, so six frames bring it to 0.4.
    EXPECT_NEAR(overlay->color().a, 6 * 4.0f / 60.0f, 1e-4f);
    EXPECT_FLOAT_EQ(overlay->color().b, 0.6f);
    // Makes 16 frames in all, one more than the 15 a full fade takes.
    Tick(10);
    EXPECT_TRUE(done) << "a full fade takes a quarter of a second";
    EXPECT_EQ(overlay->color(), engine::Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_TRUE(overlay->gameObject()->activeSelf());
    EXPECT_TRUE(manager->IsReady()) << "fades leave the requests alone";

    done = false;
    host->StartRoutine(RunToEnd(manager->FadeOutOverlay(), &done));
    Tick(3);
    // Three frames take 0.2 off, which leaves 0.8.
    EXPECT_NEAR(overlay->color().a, 1 - 3 * 4.0f / 60.0f, 1e-4f);
    Tick(13);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(overlay->color().a, 0.0f);
    // Fading out ends by switching the object off, where fading in leaves it on.
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
}

}  // namespace
}  // namespace viewtest

namespace viewtest {
namespace {

// The stack is Bottom, Middle and a third view, and Middle is taken out from between them. Bottom
// may return only if nothing full-screen is left above it: under Dialog it is shown again, under
// Cover it stays hidden.
TEST_F(UIManagerTest, RemovingAViewBelowTheTopLeavesTheOthersAndUncoversOnlyWhatItAloneCovered) {
    struct Case {
        const char* name;
        const char* top;  // the view above the removed one
        bool aboveIsFullscreen;
        bool beneathShown;  // the bottom view is shown afterwards
    };
    for (const Case& c : {Case{"a dialog above", "Dialog", false, true},
                          Case{"a full-screen view above", "Cover", true, false}}) {
        SCOPED_TRACE(c.name);
        PushNow(AddView("Bottom", {}));
        UIView* middle = PushNow(AddView("Middle", {true, true, ""}));
        PushNow(AddView(c.top, {c.aboveIsFullscreen, true, ""}));
        // Middle is full-screen and has hidden Bottom; without this starting point the check on
        // Bottom after the removal would say nothing.
        ASSERT_FALSE(manager->GetViews(FG)[0]->IsActive());
        Log().clear();
        bool removed = false;
        manager->RemoveView(middle, [&] { removed = true; });
        RunUntilReady();
        EXPECT_TRUE(removed);
        EXPECT_EQ(Names(FG), (Lines{"Bottom", c.top}));
        // The top view keeps its place, so it must not be told that it has lost it, although a
        // view left the same layer.
        EXPECT_FALSE(Logged(std::string(c.top) + ":OnDeactivated")) << "the top view stays the top";
        EXPECT_TRUE(Logged("Middle:OnUnloaded"));
        EXPECT_EQ(manager->GetViews(FG)[0]->IsActive(), c.beneathShown);
        // A second removal of the gone view does nothing.
        manager->RemoveView(middle);
        EXPECT_TRUE(manager->IsReady());
        // Empties the layer one pop at a time, so the second case starts from an empty stack.
        while (!manager->IsLayerEmpty(FG)) {
            manager->PopView(FG);
            RunUntilReady();
        }
    }
}

}  // namespace
}  // namespace viewtest
