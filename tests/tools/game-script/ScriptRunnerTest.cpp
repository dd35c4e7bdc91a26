// The runner in a headless platform: a test view with buttons, a label, an input field and a
// drag pad, driven by scripts through the input system; and the real game from its start.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptDevice.h"
#include "ScriptParser.h"
#include "ScriptRunner.h"
#include "app/GameStart.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/online/SignInDialog.h"
#include "engine/platform/Platform.h"
#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "flow/Game.h"
#include "shell/binding/Context.h"
#include "shell/views/UIManager.h"

namespace GameScript {
namespace {

using Status = ScriptRunner::Result::Status;

// Sits on the menu's Pad and notes the drag callbacks it gets. The template creates the component,
// so the records are static and a test can read them without a pointer to it; SetUp empties the
// log before each test.
class DragRecorder : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
    // kMenu names the component by this string, so the two have to stay the same.
    DG_COMPONENT("TestScriptDragRecorder")
public:
    static inline std::vector<std::string> log;
    // In screen pixels, with y counted up from the bottom edge. SetUp does not reset them, so they
    // mean something only after a drag has logged its begin and its end.
    static inline engine::Vec2 pressed, ended;
    void OnBeginDrag(engine::UIPointerEventData& d) override {
        log.push_back("begin");
        pressed = d.pressPosition;
    }
    void OnDrag(engine::UIPointerEventData&) override {
        // A drag can report any number of moves. A run of them is logged once, so begin, drag,
        // drag, drag, end becomes begin, drag, end and a test need not know the count.
        if (log.empty() || log.back() != "drag") log.push_back("drag");
    }
    void OnEndDrag(engine::UIPointerEventData& d) override {
        log.push_back("end");
        ended = d.position;
    }
};

// Writes both kinds of callback into one log, so a test sees their order relative to each other
// and not just that each one came.
class AppEventRecorder : public engine::Component {
    DG_COMPONENT("TestScriptAppEventRecorder")
public:
    static inline std::vector<std::string> log;
    void OnApplicationPause(bool paused) override { log.push_back(paused ? "pause" : "resume"); }
    void OnApplicationFocus(bool focused) override { log.push_back(focused ? "focus" : "blur"); }
};

// Canvas units of the view manager's 1080 x 1920 reference: half a pixel each on the headless
// 540 x 960 screen, whose centre is (270, 480).
std::string Rect(const char* name, int x, int y, int w, int h, const std::string& more,
                 const std::string& children = "", bool active = true) {
    // `more` is pasted right behind the RectTransform inside the components array, so it must be
    // empty or start with a comma; `children` is the inside of an array, its objects already
    // joined by commas. Nothing is escaped, so a name must not hold quotes or backslashes.
    return std::string(R"({"name": ")") + name + R"(", "active": )" + (active ? "true" : "false") +
           R"(, "components": [{"type": "RectTransform", "anchoredPosition": [)" + std::to_string(x) + ", " +
           std::to_string(y) + R"(], "sizeDelta": [)" + std::to_string(w) + ", " + std::to_string(h) + "]}" +
           more + "], \"children\": [" + children + "]}";
}

// A button of 200 x 60 pixels around its centre: Play at (0, 400) is centred on pixel (270, 480 +
// 200) = (270, 680). The label shares that centre, so a tap on the label's path lands on the same
// point as a tap on the button.
std::string ButtonJson(const char* name, const char* label, int x, int y, bool active = true) {
    return Rect(name, x, y, 400, 120, R"(, {"type": "Image"}, {"type": "Button"})",
                Rect("Label", 0, 0, 380, 100, std::string(R"(, {"type": "Text", "text": ")") + label + "\"}"),
                active);
}

// The order of siblings matters: a later one lies on top, which is how Cover (300 x 100 pixels)
// hides the smaller button Covered at the same centre. The other objects do not overlap, so a tap
// on one has a single target. The failure texts expected below list children and labels in this
// order too, so a new object near the front changes them.
const std::string kMenu =
    std::string(R"({"objects": [{"name": "Menu", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "UIView"}], "children": [)") +
    Rect("Pad", 0, -830, 1080, 260, R"(, {"type": "Image"}, {"type": "TestScriptDragRecorder"})") + "," +
    Rect("Blank", 0, 550, 400, 100, "") + "," +
    Rect("Title", 0, 700, 800, 120, R"(, {"type": "Text", "text": "Hello <color=#FF0000>you</color>"})") +
    "," + ButtonJson("Play", "Play", 0, 400) + "," + ButtonJson("Back", "Back", 0, 200) + "," +
    ButtonJson("Covered", "Hidden", 0, 0) + "," + Rect("Cover", 0, 0, 600, 200, R"(, {"type": "Image"})") +
    "," + ButtonJson("TwinA", "Twin", -250, -200) + "," + ButtonJson("TwinB", "Twin", 250, -200) + "," +
    ButtonJson("Off", "Off", 0, -600, false) + "," +
    Rect("Field", 0, -400, 600, 120,
         R"(, {"type": "Image"}, {"type": "InputField", "textComponent": {"ref": "Field/Text:Text"}})",
         Rect("Text", 0, 0, 580, 100, R"(, {"type": "Text"})")) +
    "]}]}";

// Gives each test its own folder, platform, view manager and event system, with the menu pushed on
// the FOREGROUND layer. The folders, preferences, resource cache and time scale are static and
// outlive a platform, so SetUp sets them and TearDown puts them back for the next test.
class ScriptRunnerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetStderr(false);
        std::string tmpl = (std::filesystem::temp_directory_path() / "game-script-XXXXXX").string();
        // mkdtemp writes over the six X in place, so it needs the string's own buffer. When an
        // ASSERT fails here, googletest skips the test body but still runs TearDown.
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        engine::Folders::SetPersistentData(dir);
        engine::Preferences::OpenShared(dir + "/" + engine::Preferences::kFileName);
        engine::Resources::SetAssetsRoot(DG_ASSETS_DIR);
        engine::Resources::ClearCache();
        engine::Time::SetTimeScale(1);
        Context::Init();
        DragRecorder::log.clear();
        AppEventRecorder::log.clear();
        engine::PlatformConfig pc;
        pc.headless = true;
        platform = std::make_unique<engine::Platform>(pc);
        device = std::make_shared<ScriptDevice>(*platform);

        auto ui = engine::Resources::Load<engine::Template>("UI/UIManager");
        ASSERT_TRUE(ui);
        platform->world().Instantiate(*ui);
        auto menu = engine::Template::FromText(kMenu, "Menu.json");
        ASSERT_TRUE(menu);
        // Registered under the very path that PushView asks for below, so the view needs no asset
        // file. This has to come after ClearCache and before the push.
        engine::Resources::Add("UI/Views/Test/Menu", menu);
        events = engine::Object::Create("EventSystem")->AddComponent<engine::EventSystem>();
        engine::Object::Create("AppEvents")->AddComponent<AppEventRecorder>();
        platform->Tick();
        // The view arrives through the callback, perhaps some ticks later, so the loop ticks until
        // it is there and gives up after 100.
        UIManager::Instance()->PushView("UI/Views/Test/Menu", UILayer::FOREGROUND,
                                        [this](UIView* v) { view = v; });
        for (int i = 0; i < 100 && !view; i++) platform->Tick();
        ASSERT_NE(view, nullptr);
        for (auto* b : view->gameObject()->GetComponentsInChildren<engine::Button>(true)) {
            std::string name = b->gameObject()->name();
            // The name is captured by value, because the local ends with this turn of the loop
            // while the clicks come later.
            b->onClick.Add([this, name] { clicks.push_back(name); });
        }
    }
    void TearDown() override {
        // The device was built on a reference to the platform, so it is let go first. The
        // preferences file is closed before its folder is removed, and remove_all takes an error
        // code so that a failed clean-up does not throw.
        device.reset();
        platform.reset();
        engine::Time::SetTimeScale(1);
        engine::Resources::ClearCache();
        engine::Preferences::CloseShared();
        engine::Folders::SetPersistentData("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
        engine::Log::SetStderr(true);
    }

    // Runs the script to its end (at most 30 s of real time).
    ScriptRunner::Result Run(const std::string& text) {
        Script script = ScriptParser::Parse(text);
        EXPECT_TRUE(script.ok()) << (script.ok() ? "" : script.errors[0].message);
        auto* runner = engine::Object::Create("Runner")->AddComponent<ScriptRunner>();
        // Otherwise the end of the script would ask the world to quit, and many tests run several
        // scripts in one world.
        runner->quitWhenDone = false;
        runner->tapWait = 0.2;  // headless, a time-out waits as long in real time too
        runner->Setup(script.steps, device, dir + "/shots");
        // A tick may destroy objects, the runner among them. The Ref then tests false, where the
        // plain pointer would dangle.
        engine::Ref<ScriptRunner> ref(runner);
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (ref && ref->result().status == Status::Running && std::chrono::steady_clock::now() < limit)
            platform->Tick();
        EXPECT_TRUE(ref) << "the runner is gone";
        // Taken by value, since the runner is destroyed just below. If it is already gone an empty
        // result is returned, and the check above has reported that. The last tick lets the
        // destruction take effect before the next script starts.
        ScriptRunner::Result r = ref ? ref->result() : ScriptRunner::Result{};
        EXPECT_NE(r.status, Status::Running) << "the script did not end";
        if (ref) engine::Object::Destroy(ref->gameObject());
        platform->Tick();
        return r;
    }
    void ExpectPass(const std::string& text) {
        ScriptRunner::Result r = Run(text);
        // The message carries the script's own line, text and reason, because googletest itself
        // can only point at this helper.
        EXPECT_EQ(r.status, Status::Passed) << "line " << r.line << ": " << r.source << "\n  " << r.reason;
    }
    // Fails at `line` with a reason that contains `says`.
    void ExpectFail(const std::string& text, int line, const std::string& says) {
        // Script lines count from 1. The reason is compared as a substring, so a test can quote
        // just the telling part of a long message, and it is printed when the line is wrong as
        // well.
        ScriptRunner::Result r = Run(text);
        EXPECT_EQ(r.status, Status::Failed) << text;
        EXPECT_EQ(r.line, line) << r.reason;
        EXPECT_NE(r.reason.find(says), std::string::npos) << r.reason;
    }

    std::string dir;
    std::unique_ptr<engine::Platform> platform;
    std::shared_ptr<ScriptDevice> device;
    // Owned by the world, like `view`: both pointers are dead once TearDown resets the platform.
    engine::EventSystem* events = nullptr;
    UIView* view = nullptr;
    // Names of the clicked buttons in order. Nothing empties the list between two Runs of a test,
    // so an expected list has to include the clicks of earlier scripts.
    std::vector<std::string> clicks;
};

TEST_F(ScriptRunnerTest, TapsByPathAndByLabelClickTheirButtons) {
    ExpectPass(
        "wait-view Menu\n"
        "wait-view UI/Views/Test/Menu 1\n"
        "tap Menu/Play\n"
        "tap-text Back\n"
        "tap Menu/Play/Label   # the label's place is the button's\n");
    // The third tap aims at the label, yet the click is recorded for Play, the button above it in
    // the tree.
    EXPECT_EQ(clicks, (std::vector<std::string>{"Play", "Back", "Play"}));
}

TEST_F(ScriptRunnerTest, ATapOnlyReachesWhatTheInputSystemDelivers) {
    // With the event system off nothing hears the mouse: the tap says so instead of passing.
    events->SetEnabled(false);
    // Clicks must stay empty here: the later check for just "Back" also proves that this failed
    // tap is not delivered late, once the event system is on again.
    ExpectFail("tap Menu/Play\n", 1, "no EventSystem is active");
    EXPECT_TRUE(clicks.empty());
    events->SetEnabled(true);
    // A button that does nothing passes its tap; the check of its effect is what fails.
    ExpectPass("tap Menu/Back\n");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Back"}));
}

TEST_F(ScriptRunnerTest, TapsThatCannotLandSayWhy) {
    ExpectFail("wait 0\ntap Menu/Covered\n", 2, "Menu/Covered is covered at (270, 480) by Menu/Cover");
    ExpectFail("tap-text Hidden\n", 1, "covered");
    ExpectFail("tap-text Twin\n", 1, "2 buttons read 'Twin': Menu/TwinA Menu/TwinB");
    ExpectFail("tap-text Nothing\n", 1, "no active button reads 'Nothing' (labels: 'Play', 'Back'");
    ExpectFail("tap Menu/Off\n", 1, "Menu/Off is not active");
    ExpectFail("tap Menu/Nope\n", 1, "no object 'Nope' under Menu (its children: Pad, Blank, Title, Play");
    ExpectFail("tap Shop/Buy\n", 1, "no view 'Shop' on any layer (views: Menu)");
    // Blank has a RectTransform and no Image, so there is nothing to hit. Its centre (0, 550) in
    // canvas units is pixel (270, 480 + 275) = (270, 755).
    ExpectFail("tap Menu/Blank\n", 1,
               "nothing at (270, 755) takes pointers: Menu/Blank has no raycast target there");
    EXPECT_TRUE(clicks.empty());
}

// The sign-in dialog sits on a canvas of its own, outside the view manager: scripts reach it
// by its name all the same.
TEST_F(ScriptRunnerTest, APanelOnItsOwnCanvasIsReachedByItsName) {
    auto tmpl = engine::Resources::Load<engine::Template>(engine::online::SignInDialog::kTemplate);
    ASSERT_TRUE(tmpl);
    engine::Object* panel = platform->world().Instantiate(*tmpl);
    // A script path starts with the object's name, so the name is set here to the one the script
    // uses.
    panel->SetName("SignInDialog");
    auto* dialog = panel->GetComponent<engine::online::SignInDialog>();
    ASSERT_NE(dialog, nullptr);
    std::string created;
    // The lambda holds `created` by reference; it is filled while ExpectPass ticks the platform,
    // within this scope.
    dialog->onCreate = [&](const std::string& name) { created = name; };
    dialog->Show("Facebook account", {});
    // The tap on Name has to come before the typing, because typed text goes to the field that has
    // the focus.
    ExpectPass(
        "wait-view SignInDialog 1\n"
        "expect-text SignInDialog/Panel/Title \"Facebook account\"\n"
        "tap SignInDialog/Panel/NewAccount/Name\n"
        "type Alice\n"
        "tap SignInDialog/Panel/NewAccount/Create\n");
    EXPECT_EQ(created, "Alice");
    ExpectFail("tap SignInDialog/Panel/Nope\n", 1, "no object 'Nope' under SignInDialog/Panel");
}

TEST_F(ScriptRunnerTest, TypedTextReachesTheFocusedField) {
    // The text mixes one-, two- and three-byte UTF-8 characters and has to be sent in several
    // events. A lost piece, a wrong order or a character cut in half would show in the final
    // comparison.
    ExpectPass(
        "tap Menu/Field\n"
        "type héllo, wörld — a text longer than one SDL text event holds\n"
        "expect-text Menu/Field \"héllo, wörld — a text longer than one SDL text event holds\"\n");
}

TEST_F(ScriptRunnerTest, ADragMovesTheMouseFromOnePlaceToTheOther) {
    // Places are fractions of the screen with y counted down from the top, while the recorded
    // positions count up: x 0.1 and 0.9 of 540 are 54 and 486, and y 0.9 leaves 0.1 of 960, which
    // is 96. The Pad covers the lowest 130 pixels over the full width, so the press lands on it.
    ExpectPass("drag 0.1 0.9 0.9 0.9 0.5\n");
    EXPECT_EQ(DragRecorder::log, (std::vector<std::string>{"begin", "drag", "end"}));
    EXPECT_NEAR(DragRecorder::pressed.x, 54, 1);
    EXPECT_NEAR(DragRecorder::pressed.y, 96, 1);
    EXPECT_NEAR(DragRecorder::ended.x, 486, 1);
    EXPECT_NEAR(DragRecorder::ended.y, 96, 1);
}

TEST_F(ScriptRunnerTest, TextChecksReadTheLabelAsShown) {
    // Both spellings pass: the text as shown, without its colour tags, and the raw text with them.
    ExpectPass("expect-text Menu/Title Hello you\nexpect-text Menu/Title Hello <color=#FF0000>you</color>\n");
    ExpectPass("expect-text Menu/Play Play   # the label below the button\n");
    ExpectFail("expect-text Menu/Title Hello me\n", 1, "Menu/Title reads 'Hello you', not 'Hello me'");
    ExpectFail("expect-text Menu/Pad x\n", 1, "no active Text on or below Menu/Pad");
}

TEST_F(ScriptRunnerTest, BindingValuesCompareAsTextOrNumber) {
    Context::Root->SetData("lang", "en");
    // An integer has to match both "250" and "250.0", which only a comparison as numbers allows.
    // The speed 1.5 is exact in a float, so rounding plays no part.
    Context::Root->SetData("test.coin", 250);
    Context::Root->SetData("test.speed", 1.5f);
    ExpectPass(
        "expect-bind lang en\nexpect-bind test.coin 250\nexpect-bind test.coin 250.0\nexpect-bind test.speed "
        "1.5\n");
    ExpectFail("expect-bind lang fr\n", 1, "'lang' reads 'en', not 'fr'");
    ExpectFail("expect-bind test.gems 3\n", 1, "no value at 'test.gems'");
    // `test` is no value itself, as it holds `coin` and `speed`; the reason differs from that of a
    // missing key.
    ExpectFail("expect-bind test 3\n", 1, "is a container");
}

TEST_F(ScriptRunnerTest, StateAndPauseChecksReadTheFlowController) {
    // Has to run before the Game is created below, as it checks the answer given without one.
    ExpectFail("expect-paused no\n", 1, "there is no flow controller");
    Game* game = engine::Object::Create("Game")->AddComponent<Game>();
    ExpectPass("wait-state IDLE 1\nexpect-paused no\n");
    ExpectFail("wait 0.1\nwait-state RUN 0.2\n", 2, "the state is IDLE, not RUN, after 0.2 s of game time");
    game->PauseGame();
    // Pausing sets the time scale to 0, so a wait that counted scaled time would never end; this
    // one passes and the game is still paused after it.
    ExpectPass("expect-paused yes\nwait 1   # game time runs on while paused\nexpect-paused yes\n");
    ExpectFail("expect-paused no\n", 1, "paused: the pause count is 1 and the time scale 0");
    game->ResumeGame();
    ExpectFail("expect-paused yes\n", 1, "not paused: the pause count is 0 and the time scale 1");
}

TEST_F(ScriptRunnerTest, MinimiseAndRestoreAreTheApplicationPauseAndFocus) {
    ExpectPass("minimise\nrestore\n");
    // Restore undoes minimise in reverse: the focus goes first and comes back last.
    EXPECT_EQ(AppEventRecorder::log, (std::vector<std::string>{"blur", "pause", "resume", "focus"}));
}

TEST_F(ScriptRunnerTest, HeadlessTimeOutsTakeGameTimeAndAsLongInRealTime) {
    const double game = engine::Time::realtimeSinceStartup();
    const auto real = std::chrono::steady_clock::now();
    // No Shop view exists, so the step uses up its whole time-out. Both clocks are checked from
    // below only, since a tick may overshoot.
    ExpectFail("wait-view Shop 0.5\n", 1, "no view 'Shop' on top of its layer after 0.5 s of game time");
    EXPECT_GE(engine::Time::realtimeSinceStartup() - game, 0.5);
    EXPECT_GE(std::chrono::duration<double>(std::chrono::steady_clock::now() - real).count(), 0.5);
    // A plain wait is game time alone.
    const double before = engine::Time::realtimeSinceStartup();
    ExpectPass("wait 2\n");
    // The margin leaves room for the ticks Run spends around the wait itself.
    EXPECT_NEAR(engine::Time::realtimeSinceStartup() - before, 2, 0.1);
}

TEST_F(ScriptRunnerTest, HeadlessScreenshotsPassAndWriteNothing) {
    ExpectPass("screenshot menu.png\n");
    // Run passes the shots folder under `dir` to Setup, so this is where the picture would be.
    EXPECT_FALSE(std::filesystem::exists(dir + "/shots/menu.png"));
}

TEST_F(ScriptRunnerTest, QuitEndsTheScriptAndTheWorld) {
    Script script = ScriptParser::Parse("quit\n");
    // Set up by hand and not through Run, which turns quitWhenDone off and destroys the runner
    // before its state could be read here.
    auto* runner = engine::Object::Create("Runner")->AddComponent<ScriptRunner>();
    runner->Setup(script.steps, device, "");
    for (int i = 0; i < 5 && runner->result().status == Status::Running; i++) platform->Tick();
    EXPECT_EQ(runner->result().status, Status::Passed);
    EXPECT_TRUE(platform->world().quitRequested());
}

// The smoke script on the whole game, headless, from its start as drivegame starts it: the
// flow controller's own event system takes the tap on the HUD's pause button.
TEST(GameScriptOnTheGame, TheSmokeScriptPasses) {
    engine::Log::SetStderr(false);
    std::string tmpl = (std::filesystem::temp_directory_path() / "game-script-game-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    {
        // The inner block destroys the whole game before the static engine state is reset and the
        // data folder removed below.
        GameStartOptions o;
        o.headless = true;
        o.dataDir = tmpl;
        GameStart start(o);
        ASSERT_TRUE(start.Boot());
        std::ifstream in(DG_SCRIPTS_DIR "/smoke.script");
        std::stringstream text;
        text << in.rdbuf();
        Script script = ScriptParser::Parse(text.str());
        ASSERT_TRUE(script.ok());
        auto device = std::make_shared<ScriptDevice>(start.platform());
        auto* runner =
            engine::Object::Create("Runner", start.world().persistentScene())->AddComponent<ScriptRunner>();
        runner->Setup(script.steps, device, "");
        // The loop watches the world and not the runner, so the Ref tells afterwards whether the
        // runner lived to the end and its result can be read.
        engine::Ref<ScriptRunner> ref(runner);
        // The runner quits the world at the script's end; its own time-outs bound the run.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(90);
        while (!start.world().quitRequested() && std::chrono::steady_clock::now() < limit)
            start.platform().Tick();
        ASSERT_TRUE(ref);
        const ScriptRunner::Result& r = ref->result();
        EXPECT_EQ(r.status, Status::Passed) << "line " << r.line << ": " << r.source << "\n  " << r.reason;
        EXPECT_EQ(Game::Instance()->GetState(), Game::State::RUN);
    }
    // No fixture here, so the test undoes by itself what the game's start left in static state, in
    // the order TearDown uses for closing the preferences before deleting their folder.
    engine::Preferences::CloseShared();
    engine::Time::SetTimeScale(1);
    engine::Resources::ClearCache();
    engine::Folders::SetPersistentData("");
    std::error_code ec;
    std::filesystem::remove_all(tmpl, ec);
    engine::Log::SetStderr(true);
}

}  // namespace
}  // namespace GameScript

DG_REGISTER_COMPONENT(GameScript::DragRecorder)
DG_REGISTER_COMPONENT(GameScript::AppEventRecorder)
