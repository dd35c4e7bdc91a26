// The application object's debug mode: the console and its commands.
#include "engine/console/CommandConsole.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/online/Messaging.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "services/ads/MopubMediation.h"
#include "shell/views/UIManager.h"

namespace {
constexpr const char* DEBUG_VIEW = "UI/Views/Debug";
}

// The body runs once: the flag stays set afterwards, so a repeated call adds no second Terminal
// object, command set or toggle listener.
void GameApplication::EnableDebugMode() {
    if (isDebugMode) return;
    if (Game* g = game.Get()) g->ShowDebugButton();
    isDebugMode = true;
    if (MopubMediation* ads = MopubMediation::Instance()) ads->TurnOffAds();
    engine::Object* host = engine::Object::Create("Terminal", gameObject());
    auto* console = host->AddComponent<engine::CommandConsole>();
    terminal = engine::Ref<engine::CommandConsole>(console);
    RegisterDebugCommands(*console);
    console->onToggled.Add(this, &GameApplication::OnTerminalToggled);
    // Says that it is on, never which code did it.
    engine::Log::Info("[GameApplication] debug mode on");
}

engine::CommandConsole* GameApplication::GetTerminal() const { return terminal.Get(); }

void GameApplication::RegisterDebugCommands(engine::CommandConsole& console) {
    using Self = GameApplication;
    // The console holds these commands and may outlive this object, so each one captures a Ref and
    // resolves it when it runs; a captured raw pointer could dangle. A command whose application
    // has gone does nothing.
    engine::Ref<Self> self(this);
    auto bind = [self](void (Self::*method)(CommandArgs)) {
        return [self, method](CommandArgs args) {
            if (Self* app = self.Get()) (app->*method)(args);
        };
    };
    console.RegisterCommand({"next", "Go to next level", 0, 0, {}, bind(&Self::ForceNextLevel)});
    console.RegisterCommand({"prev", "Go to previous level", 0, 0, {}, bind(&Self::ForcePrevLevel)});
    console.RegisterCommand({"reset", "Reset game", 0, 0, {}, bind(&Self::ResetGame)});
    console.RegisterCommand({"clear_save", "Clear save", 0, 0, {}, bind(&Self::ClearSave)});
    console.RegisterCommand({"whoami", "Get current level's name", 0, 0, {}, bind(&Self::WhoAmI)});
    console.RegisterCommand({"show_mediation", "Show mediation", 0, 0, {}, bind(&Self::ShowMediation)});
    // One argument at least and two at most, as in the usage text. SendPushMessage reads args[0]
    // directly, so the minimum of 1 has to stay in step with it.
    console.RegisterCommand({"push",
                             "Send a test push message: push TITLE [BODY]",
                             1,
                             2,
                             {engine::ArgType::String, engine::ArgType::String},
                             bind(&Self::SendPushMessage)});
}

void GameApplication::OnTerminalToggled(bool open) {
    // The debug screen closes itself when the console closes.
    if (!open) return;
    if (UIManager* views = UIManager::Instance()) views->PushView(DEBUG_VIEW, UILayer::FOREGROUND);
}

// Tells the caller whether a running level was really ended. SetWin makes the same RUN test but
// returns nothing, so the state is checked here first. The true passed to SetWin allows an
// interstitial after the win.
bool GameApplication::EndLevelAsWon() {
    Game* g = game.Get();
    if (!g || g->GetState() != Game::State::RUN) return false;
    // A forced win: the win screen moves the cursor, but nothing records the level as completed.
    g->SetWin(true);
    return true;
}

// Moves on by winning the current level, not by touching the cursor here. With 10 levels, position
// 8 passes and position 9 is refused, since 9 >= 10 - 1.
void GameApplication::ForceNextLevel(CommandArgs) {
    engine::CommandConsole* console = terminal.Get();
    // The cast to int matters for an empty list: size - 1 is then -1, where an unsigned size would
    // wrap to a huge number and let the check pass.
    const int size = static_cast<int>(campaign.GetLevelIndices().size());
    if (campaign.GetLevelIndexPos() >= size - 1 || !game.Get()) {
        if (console) console->Print("no next level");
        return;
    }
    if (!EndLevelAsWon() && console) console->Print("no level is running");
}

void GameApplication::ForcePrevLevel(CommandArgs) {
    engine::CommandConsole* console = terminal.Get();
    // Position 0 has nothing before it, and a solo level is refused whatever the cursor says.
    if (campaign.GetLevelIndexPos() <= 0 || campaign.IsSoloLevel()) {
        if (console) console->Print("no previous level");
        return;
    }
    // The cursor moves only with the win that follows: without one it would stay moved back
    // and the next win would land on the wrong level.
    if (!EndLevelAsWon()) {
        if (console) console->Print("no level is running");
        return;
    }
    campaign.StepBackOnNextAdvance();
}

void GameApplication::ResetGame() {
    // The level has to be ended before the restart, because Restart is told whether a win is now
    // under way. Saving comes after it so that the restarted campaign is what gets stored, and the
    // list is updated last.
    const bool won = EndLevelAsWon();
    campaign.Restart(won);
    SaveData();
    UpdateLevelList();
}

void GameApplication::ClearSave(CommandArgs) {
    const int size = static_cast<int>(campaign.GetLevelIndices().size());
    const int pos = campaign.GetLevelIndexPos();
    // With the cursor outside the list, which includes an empty list, the save is left untouched.
    if (pos < 0 || pos >= size) return;
    // Every level unplayed: the rebuilt list keeps the cursor on the level it was on.
    campaign.SavedLevelHashes().clear();
    SaveData();
    UpdateLevelList();
}

void GameApplication::WhoAmI(CommandArgs) {
    if (engine::CommandConsole* console = terminal.Get()) console->Print(GetLevelName());
}

void GameApplication::ShowMediation(CommandArgs) {
    engine::CommandConsole* console = terminal.Get();
    if (!console) return;
    MopubMediation* ads = MopubMediation::Instance();
    console->Print(ads ? ads->MediationText() : "no ads mediation");
}

void GameApplication::SendPushMessage(CommandArgs args) {
    engine::online::Messaging::Message m;
    m.from = "console";
    // The body is optional: "push Hello" gives the title Hello and an empty body.
    m.notification =
        engine::online::Messaging::Notification{args[0].text, args.size() > 1 ? args[1].text : ""};
    engine::online::Messaging::InjectMessage(std::move(m));
    if (engine::CommandConsole* console = terminal.Get()) console->Print("push message sent");
}
