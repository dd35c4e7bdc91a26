// The flow controller's start-up branches.
#include <functional>
#include <memory>

#include "engine/core/Log.h"
#include "flow/Game.h"
#include "flow/GameApplication.h"
#include "flow/GameShared.h"
#include "flow/LoginScreen.h"
#include "flow/MergeScreen.h"
#include "flow/SlowWaitWarning.h"
#include "shell/views/UIManager.h"
#include "shell/views/UIView.h"

using namespace gameflow;
using Orvane::Accounts::AccountManager;

namespace {

constexpr const char* LOGIN_VIEW = "UI/Views/Login";
constexpr const char* MERGE_VIEW = "UI/Views/Merge";

// Without a view manager this and the two fades below finish at once, so the start-up branches
// need no check of their own.
engine::Routine WaitForViews() {
    if (UIManager* views = UIManager::Instance()) co_await views->WaitForReady();
}

engine::Routine FadeIn() {
    if (UIManager* views = UIManager::Instance()) co_await views->FadeInOverlay();
}

engine::Routine FadeOut() {
    if (UIManager* views = UIManager::Instance()) co_await views->FadeOutOverlay();
}

}  // namespace

// Chooses the start-up branch from the sign-in state. With no account manager the player counts as
// a guest and goes straight to play; any state other than GUEST and UNKNOWN first tries a silent
// sign-in with that state.
engine::Routine Game::Startup() {
    GameApplication* app = GameApplication::Instance();
    if (app) app->SetGame(this);
    AccountManager* accounts = AccountManager::Instance();
    const AccountManager::SignInState signIn =
        accounts ? accounts->GetSignInState() : AccountManager::SignInState::GUEST;
    switch (signIn) {
        case AccountManager::SignInState::GUEST:
            co_await StartupPlay({});
            break;
        case AccountManager::SignInState::UNKNOWN:
            co_await StartupLogin();
            break;
        default:
            co_await CheckAutoLogin(signIn);
            break;
    }
}

engine::Routine Game::CheckAutoLogin(AccountManager::SignInState signInState) {
    // The callbacks may come after this routine is gone; they only set the shared status.
    auto status = std::make_shared<int>(-1);
    // Status stays -1 until a callback answers. 0 leads to play, 1 to the login screen and 2 to
    // the merge screen. With no account manager it is set to 1 here, so the wait below ends at
    // once.
    if (AccountManager* accounts = AccountManager::Instance())
        accounts->Login(
            signInState, true, [status] { *status = 0; }, [status] { *status = 1; },
            [status] { *status = 2; });
    else
        *status = 1;
    // Made before the wait: a lambda built inside the awaited expression would be a temporary
    // of it, which this compiler's coroutines destroy twice (freeing the shared status early).
    std::function<bool()> answered = [status] { return *status != -1; };
    engine::Routine wait = SlowWaitWarning::WaitUntil(std::move(answered), TAG, "the silent sign-in");
    co_await std::move(wait);
    if (*status == 0) {
        // Comes before StartupPlay, whose save repair and unplayed-level filter must work with the
        // user data already set up.
        if (GameApplication* app = GameApplication::Instance()) app->SetupUserData();
        co_await StartupPlay({});
    } else if (*status == 1) {
        co_await StartupLogin();
    } else {
        co_await StartupLoginMerge();
    }
}

// Waits through a Ref, not through this, because the controller can be destroyed between two
// frames; its disappearance also ends the wait.
engine::Routine Game::WaitForLevelRunning() {
    engine::Ref<Game> self(this);
    // A load that ends on the selection (the way back asked for meanwhile) ends the wait too.
    engine::Routine running = SlowWaitWarning::WaitUntil(
        [self] {
            const Game* g = self.Get();
            return !g || g->state == State::RUN || g->state == State::SELECT_LEVEL;
        },
        TAG, "the level to run");
    co_await std::move(running);
}

// Goes to an unplayed level if there is one and BeginLevel accepts it, otherwise to the selection.
// The view is the screen that led here: it is empty when called from Startup and set when a login
// or merge screen ended.
engine::Routine Game::StartupPlay(engine::Ref<UIView> view) {
    // Read before the first wait: the screen may be closed and gone by the end, and the Ref would
    // then no longer tell that there was one.
    const bool fromView = view.Get() != nullptr;
    hasPlayed = true;
    GameApplication* app = GameApplication::Instance();
    if (app) {
        app->FixSave();
        app->FilterUnplayedLevel();
    }
    bool toSelection = true;
    if (app && app->HasUnplayedLevel() && BeginLevel(view.Get())) {
        toSelection = false;
        co_await WaitForLevelRunning();
        co_await WaitForViews();
    }
    if (toSelection) {
        // Also with every campaign level done: the screen that led here must not stay open
        // under the selection.
        co_await StartupLevelSelection(view);
        // An empty name, from a missing application or from the lookup itself, leaves the
        // background music as it is.
        const std::string music = app ? app->GetRandomLevelName() : std::string();
        if (!music.empty()) SetBackgroundMusicClip(music, true);
    }
    if (fromView) co_await FadeOut();
}

// The order matters: the old screen is closed only after the fade has ended, and the state changes
// last, once the views are ready. WaitForLevelRunning takes SELECT_LEVEL as an end, so setting it
// earlier would release such a wait too soon.
engine::Routine Game::StartupLevelSelection(engine::Ref<UIView> view) {
    co_await FadeIn();
    if (UIView* v = view.Get()) v->OnClose();
    ShowLevelSelection();
    co_await WaitForViews();
    state = State::SELECT_LEVEL;
}

engine::Routine Game::StartupLogin() {
    // Remembered because the end callback can start StartupPlay while this routine is still
    // waiting. If that has moved the state to RUN, for instance, the test at the end fails and
    // LOGIN does not overwrite it.
    const State before = state;
    co_await FadeIn();
    ShowLogin();
    co_await WaitForViews();
    // A screen ended at once (its end already moved the flow on) keeps the state it led to.
    if (state == before) state = State::LOGIN;
}

engine::Routine Game::StartupLoginMerge() {
    // The same guard as in StartupLogin, here for the merge screen's end callback.
    const State before = state;
    co_await FadeIn();
    ShowLoginMerge();
    co_await WaitForViews();
    if (state == before) state = State::LOGIN_MERGE;
}

void Game::ShowLogin() {
    UIManager* views = UIManager::Instance();
    if (!views) {
        engine::Log::Error(std::string(TAG) + "no view manager: \"" + LOGIN_VIEW + "\" is not shown");
        return;
    }
    engine::Ref<Game> self(this);
    views->PushView(LOGIN_VIEW, UILayer::FOREGROUND, [self](UIView* view) {
        // LoginScreen is not derived from UIView, so this casts across to the interface the
        // concrete screen also implements. A view without it, or a null one, gets no end callback.
        if (auto* login = dynamic_cast<LoginScreen*>(view))
            login->SetEndCallback([self](UIView* v) {
                if (Game* g = self.Get()) g->EndLoginView(v);
            });
    });
}

// Works as ShowLogin does, with the merge screen's interface. Both callbacks hold a Ref to the
// controller, since the push and the player's choice may complete after it is gone.
void Game::ShowLoginMerge() {
    UIManager* views = UIManager::Instance();
    if (!views) {
        engine::Log::Error(std::string(TAG) + "no view manager: \"" + MERGE_VIEW + "\" is not shown");
        return;
    }
    engine::Ref<Game> self(this);
    views->PushView(MERGE_VIEW, UILayer::FOREGROUND, [self](UIView* view) {
        if (auto* merge = dynamic_cast<MergeScreen*>(view))
            merge->InitWithEndCallback([self](UIView* v) {
                if (Game* g = self.Get()) g->EndLoginMergeView(v);
            });
    });
}

// The callback is a plain function and cannot wait, so the play branch runs as a routine of its
// own. The view travels as a Ref because it may be destroyed while that routine is suspended.
void Game::EndLoginView(UIView* view) { StartRoutine(StartupPlay(engine::Ref<UIView>(view))); }

void Game::EndLoginMergeView(UIView* view) { StartRoutine(StartupPlay(engine::Ref<UIView>(view))); }

void Game::StartupSolo(const std::string& levelName, UIView* view) {
    startupSolo = StartRoutine(StartupSoloRoutine(levelName, engine::Ref<UIView>(view)));
}

// The name is taken by value so that it lives in the coroutine's frame; a reference could outlive
// the caller's string at the first wait.
engine::Routine Game::StartupSoloRoutine(std::string levelName, engine::Ref<UIView> view) {
    BeginLevel(levelName, view.Get());
    co_await WaitForLevelRunning();
    co_await WaitForViews();
}
