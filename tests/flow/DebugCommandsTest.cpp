// The debug mode's console through the flow controller with the shipped views: the commands,
// their argument bounds, the campaign cursor they move, and the Morse entry that turns the
// mode on.
#include <gtest/gtest.h>

#include "engine/console/CommandConsole.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/online/Messaging.h"
#include "flow/CheatManager.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "screens/result/WinView.h"
#include "shell/views/UIManager.h"
#include "support/HeadlessGame.h"
#include "support/LocalRecord.h"

namespace {

// Drives a two-song campaign by console lines and by direct calls on the app, then checks the game
// state, the saved levels and the campaign cursor. SetUp leaves the cursor at 0 with the game
// idle, so a test that needs a running level calls Play first. A command that ends a level shows
// its full effect only after NextFromTheWinScreen, because the cursor moves when the win screen is
// left, not when the line is entered.
class DebugCommandsTest : public testsupport::HeadlessGameTest {
protected:
    DebugCommandsTest() : HeadlessGameTest("debug-commands") {}
    void SetUp() override {
        HeadlessGameTest::SetUp();
        MakeFlow({{"demo_song_1", "demo_song_1"}, {"demo_song_2", "demo_song_2"}}, true);
        // A fatal assertion in a helper returns only from that helper; the wrapper makes the
        // caller stop too.
        ASSERT_NO_FATAL_FAILURE(testsupport::BindLocalRecord());
        app->SetupUserData();
        app->GenerateLevelList({"demo_song_1", "demo_song_2"});
        app->RateLevel = 99;
        app->SetGame(game);  // as the start-up does
    }
    // Turns debug mode on as a side effect, and so does Enter. A test about the mode being off
    // must use neither before its check.
    engine::CommandConsole& Console() {
        app->EnableDebugMode();
        engine::CommandConsole* c = app->GetTerminal();
        EXPECT_NE(c, nullptr);
        return *c;
    }
    // Runs a line; the last line the console then shows.
    std::string Enter(const std::string& line) {
        engine::CommandConsole& c = Console();
        c.EnterCommand(line);
        // This is the last line whatever wrote it, so the result is meaningful only for commands
        // that print something.
        return c.Log().Items().empty() ? "" : c.Log().Items().back().message;
    }
    // Null when the foreground layer is empty, and also when the view on top of it is not a
    // WinView.
    WinView* TopWin() const {
        auto views = UIManager::Instance()->GetViews(UILayer::FOREGROUND);
        return views.empty() ? nullptr : dynamic_cast<WinView*>(views.back());
    }
    // Starts from the first entry wherever the cursor was: after a NextLevel to 1, a level begun
    // here still counts as entry 0.
    void Play() {
        ASSERT_TRUE(game->BeginLevel(nullptr));
        ASSERT_TRUE(RunUntilState(Game::State::RUN));
    }
    // Waits for the win screen after a win and takes its way to the next campaign level.
    void NextFromTheWinScreen() {
        ASSERT_TRUE(RunUntil([&] { return TopWin() && UIManager::Instance()->IsReady(); }));
        WinView* win = TopWin();
        win->OnGainNormalCoin();
        win->NextLevel(app->GetActiveDifficulty());
        // Asks TopWin() afresh instead of using the earlier pointer, and waits for the load to end
        // as well, so the caller's next command meets a level that is really running.
        ASSERT_TRUE(RunUntil(
            [&] { return !TopWin() && game->GetState() == Game::State::RUN && !game->IsLoadRunning(); }));
    }
};

TEST_F(DebugCommandsTest, TheConsoleComesOnceWithItsCommandsAndTheirBounds) {
    app->EnableDebugMode();
    engine::CommandConsole* first = app->GetTerminal();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "Terminal");
    EXPECT_EQ(first->gameObject()->transform().parent(), &app->gameObject()->transform());
    app->EnableDebugMode();
    EXPECT_EQ(app->GetTerminal(), first);
    // Counts the children by name, since an equal pointer from GetTerminal would not reveal a
    // second Terminal object left beside the first.
    int terminals = 0;
    for (int i = 0; i < app->gameObject()->transform().childCount(); ++i)
        terminals += app->gameObject()->transform().GetChild(i)->gameObject()->name() == "Terminal" ? 1 : 0;
    EXPECT_EQ(terminals, 1);
    for (const char* name :
         {"next", "prev", "reset", "clear_save", "whoami", "show_mediation", "push", "help"})
        EXPECT_TRUE(first->Shell().HasCommand(name)) << name;
    EXPECT_EQ(first->Shell().Commands().at("prev").help, "Go to previous level");

    struct Case {
        std::string line;
        std::string fragment;  // of the last line shown
    };
    // Both ends of a range are tried: push takes 1 to 2 arguments, so 0 and 3 are refused.
    const std::vector<Case> refused = {
        {"next now", "takes 0 argument(s), got 1"},
        {"whoami me", "takes 0 argument(s)"},
        {"push", "takes 1 to 2 argument(s), got 0"},
        {"push a b c", "got 3"},
        {"teleport", "Unknown command"},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.line);
        EXPECT_NE(Enter(c.line).find(c.fragment), std::string::npos);
        EXPECT_EQ(first->Log().Items().back().kind, engine::LogKind::Error);
    }
    // The refused "next now" neither ended a level nor moved the cursor.
    EXPECT_EQ(game->GetState(), Game::State::IDLE);
    EXPECT_EQ(app->GetLevelIndexPos(), 0);
}

TEST_F(DebugCommandsTest, InformationCommandsPrintOnTheConsole) {
    EXPECT_EQ(Enter("whoami"), "demo_song_1");
    EXPECT_EQ(Console().Log().Items().back().kind, engine::LogKind::ShellMessage);
    EXPECT_FALSE(Enter("show_mediation").empty());
    Enter("help");
    // Help prints a line for more than one command, so the whole log is searched instead of its
    // last line.
    bool listed = false;
    for (const auto& item : Console().Log().Items())
        listed = listed || item.message == "next: Go to next level";
    EXPECT_TRUE(listed);
}

TEST_F(DebugCommandsTest, PushInjectsAMessageForTheSubscribers) {
    std::vector<engine::online::Messaging::Message> got;
    const int id = engine::online::Messaging::Subscribe(
        {}, [&](const engine::online::Messaging::Message& m) { got.push_back(m); });
    // The quotes make two arguments, title and body. Unquoted, the seven words would exceed the
    // limit of two.
    Enter("push \"Come back\" \"A new song is out\"");
    ASSERT_TRUE(RunUntil([&] { return !got.empty(); }));
    engine::online::Messaging::Unsubscribe(id);
    ASSERT_TRUE(got[0].notification.has_value());
    EXPECT_EQ(got[0].notification->title, "Come back");
    EXPECT_EQ(got[0].notification->body, "A new song is out");
}

TEST_F(DebugCommandsTest, NextEndsTheRunningLevelAsWonExceptOnTheLastEntry) {
    ASSERT_NO_FATAL_FAILURE(Play());
    Enter("next");
    EXPECT_EQ(game->GetState(), Game::State::RESULT);
    EXPECT_TRUE(game->HasWon());
    EXPECT_TRUE(app->GetSavedLevelHashes().empty());  // a forced win completes nothing
    ASSERT_NO_FATAL_FAILURE(NextFromTheWinScreen());
    EXPECT_EQ(app->GetLevelIndexPos(), 1);
    EXPECT_EQ(app->GetLevelName(), "demo_song_2");

    // The cursor is at 1, the last of two entries, so the command is refused and the level keeps
    // running.
    EXPECT_EQ(Enter("next"), "no next level");
    EXPECT_EQ(game->GetState(), Game::State::RUN);
}

TEST_F(DebugCommandsTest, PrevLandsOneEntryBackOnlyThroughTheWinThatFollows) {
    // No level runs: nothing moves, and the next win still moves on.
    app->NextLevel();
    ASSERT_EQ(app->GetLevelIndexPos(), 1);
    EXPECT_EQ(Enter("prev"), "no level is running");
    EXPECT_EQ(app->GetLevelIndexPos(), 1);

    ASSERT_NO_FATAL_FAILURE(Play());  // from the first entry
    EXPECT_EQ(Enter("prev"), "no previous level");
    EXPECT_EQ(game->GetState(), Game::State::RUN);
    Enter("next");
    ASSERT_NO_FATAL_FAILURE(NextFromTheWinScreen());
    ASSERT_EQ(app->GetLevelIndexPos(), 1);

    // From entry 1 a plain win would move to 2. After prev the level ends as a result with the
    // cursor's level unchanged, and leaving the win screen lands on 0.
    Enter("prev");
    EXPECT_EQ(game->GetState(), Game::State::RESULT);
    EXPECT_EQ(app->GetLevelName(), "demo_song_2");  // the win screen still shows what ran
    ASSERT_NO_FATAL_FAILURE(NextFromTheWinScreen());
    EXPECT_EQ(app->GetLevelIndexPos(), 0);
    EXPECT_EQ(app->GetLevelName(), "demo_song_1");
}

// The step back belongs to the one win screen that follows prev. Retry drops it, or a later win
// would jump backwards.
TEST_F(DebugCommandsTest, APrevWhoseWinScreenIsLeftOtherwiseMovesNothingLater) {
    ASSERT_NO_FATAL_FAILURE(Play());
    Enter("next");
    ASSERT_NO_FATAL_FAILURE(NextFromTheWinScreen());
    Enter("prev");
    ASSERT_TRUE(RunUntil([&] { return TopWin() && UIManager::Instance()->IsReady(); }));
    TopWin()->Retry();  // the same level again instead of the step back
    ASSERT_TRUE(RunUntil(
        [&] { return !TopWin() && game->GetState() == Game::State::RUN && !game->IsLoadRunning(); }));
    ASSERT_EQ(app->GetLevelIndexPos(), 1);
    // With two entries, position 2 is past the end, which NextLevel reports as false. A step back
    // still pending would have given 0 here.
    EXPECT_FALSE(app->NextLevel());  // its next win moves on, past the end
    EXPECT_EQ(app->GetLevelIndexPos(), 2);
}

TEST_F(DebugCommandsTest, ResetAndClearSaveForgetTheCompletedLevels) {
    ASSERT_NO_FATAL_FAILURE(Play());
    app->SaveLevel();  // demo_song_1 completed
    Enter("next");
    ASSERT_NO_FATAL_FAILURE(NextFromTheWinScreen());
    // Only the explicit SaveLevel counts; the forced win by next added no second hash.
    ASSERT_EQ(app->GetSavedLevelHashes().size(), 1u);
    ASSERT_EQ(app->GetLevelName(), "demo_song_2");

    // The cursor stays on the level it was on; the list has every level again.
    Enter("clear_save");
    EXPECT_TRUE(app->GetSavedLevelHashes().empty());
    EXPECT_EQ(app->GetLevelName(), "demo_song_2");
    EXPECT_EQ(app->GetCampaign().GetLevelIndices().size(), 2u);

    // While a level runs its win screen starts the campaign over from the first entry.
    app->SaveLevel();
    // The saved levels are forgotten at once, but the cursor waits for the win screen, which then
    // goes to 0 instead of one past entry 1.
    Enter("reset");
    EXPECT_EQ(game->GetState(), Game::State::RESULT);
    EXPECT_TRUE(app->GetSavedLevelHashes().empty());
    ASSERT_NO_FATAL_FAILURE(NextFromTheWinScreen());
    EXPECT_EQ(app->GetLevelIndexPos(), 0);
    EXPECT_EQ(app->GetLevelName(), "demo_song_1");
}

// With no win screen to wait for, the cursor returns to 0 immediately. The NextLevel at the end
// must reach 1; a restart left pending would keep it at 0.
TEST_F(DebugCommandsTest, ResetWithNoLevelRunningClearsWithoutAResult) {
    app->NextLevel();
    app->ResetGame();
    EXPECT_EQ(game->GetState(), Game::State::IDLE);
    EXPECT_EQ(app->GetLevelIndexPos(), 0);
    EXPECT_EQ(app->GetLevelName(), "demo_song_1");
    app->NextLevel();  // nothing holds the cursor back
    EXPECT_EQ(app->GetLevelIndexPos(), 1);
}

TEST_F(DebugCommandsTest, TheSceneCheatManagerTurnsTheModeOnWithoutLoggingTheCode) {
    // Capture starts before the code is set, so a line written by SetDebugCode itself would be
    // checked too.
    engine::LogCapture log;
    const std::string code = "k9";
    app->SetDebugCode(code);
    auto* cheats = engine::Object::Create("CheatManager")->AddComponent<CheatManager>();
    ASSERT_EQ(CheatManager::Instance(), cheats);
    game->PauseGame();  // entry runs on unscaled time
    // Feeds one letter's symbols, then runs frames until the entry has taken them as a letter and
    // emptied the signal. Without that wait the next letter's symbols would join this one.
    auto tap = [&](const std::string& symbols) {
        for (char s : symbols) cheats->AddCheatSignal(s);
        return RunUntil([&] { return cheats->Entry().CurrentSignal().empty(); });
    };
    // In Morse, 1 is a dash and 0 a dot: 101 is K and 11110 is 9, which together spell the code
    // "k9". The first letter alone must not turn the mode on.
    ASSERT_TRUE(tap("101"));
    EXPECT_EQ(cheats->Entry().CurrentWord(), "k");
    EXPECT_FALSE(app->IsDebugMode());
    ASSERT_TRUE(tap("11110"));
    EXPECT_TRUE(app->IsDebugMode());
    EXPECT_TRUE(log.Contains("debug mode on"));
    for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find(code), std::string::npos) << line.text;
}

}  // namespace
