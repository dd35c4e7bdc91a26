/*
 * Runs the login screen: every sign-in button funnels into Login, which hands the account manager
 * three handlers. Success goes straight to End, failure unlocks the screen, and a record conflict
 * pushes the merge view, whose end callback closes it and then calls End. isLoggingIn is the lock
 * between these steps and ended makes End final, so a path that neither ends nor fails the sign-in
 * would leave the buttons dead.
 */
#include "screens/login/LoginView.h"

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UrlOpener.h"
#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"
#include "screens/login/MergeView.h"
#include "shell/views/UIManager.h"

DG_REGISTER_COMPONENT(LoginView)

namespace {
constexpr const char* TAG = "[LoginView] ";
}

void LoginView::Awake() {
    UIView::Awake();
    screens::OnClick(facebookButton, this, &LoginView::OnLoginFacebook);
    screens::OnClick(googleButton, this, &LoginView::OnLoginGoogle);
    screens::OnClick(appleButton, this, &LoginView::OnLoginApple);
    screens::OnClick(guestButton, this, &LoginView::OnLoginGuest);
    screens::OnClick(closeButton, this, &LoginView::Cancel);
    screens::OnClick(privacyButton, this, &LoginView::OnPrivacyButtonPressed);
}

void LoginView::OnLoaded() {
    UIView::OnLoaded();
    isLoggingIn = false;
    using engine::DevicePlatform;
    // Known at compile time. The code below only turns buttons on, so on any other platform both
    // lists keep the state the template gave them.
    constexpr DevicePlatform platform = engine::Platform::RuntimePlatform();
    if (platform == DevicePlatform::Android)
        for (auto& o : androidButtons) screens::Show(o, true);
    else if (platform == DevicePlatform::IPhone)
        for (auto& o : iosButtons) screens::Show(o, true);
}

void LoginView::SetEndCallback(std::function<void(UIView*)> callback) {
    // An empty callback must stay empty: wrapped in the lambda it would make endCallback look set,
    // and End would call an empty function, which throws, instead of closing the view.
    if (!callback) {
        endCallback = nullptr;
        return;
    }
    endCallback = [callback = std::move(callback)](LoginView* view) { callback(view); };
}

void LoginView::OnLoginFacebook() { Login(SignInState::FACEBOOK, "FACEBOOK"); }
void LoginView::OnLoginGoogle() { Login(SignInState::GOOGLE, "GOOGLE"); }
void LoginView::OnLoginApple() { Login(SignInState::APPLE, "APPLE"); }
void LoginView::OnLoginGuest() { Login(SignInState::GUEST, "GUEST"); }

void LoginView::Login(SignInState kind, const char* name) {
    engine::Log::Info(std::string("LOGIN ") + name);
    if (isLoggingIn || ended) return;
    // Set before the account manager is called, so that a failure handler answering from inside
    // the call clears the flag and is not overwritten afterwards.
    isLoggingIn = true;
    screens::Show(loadingPanel, true);
    screens::SendEvent("login", name);
    auto* accounts = Orvane::Accounts::AccountManager::Instance();
    if (!accounts) {
        engine::Log::Error(std::string(TAG) + "no account manager: nobody to sign in with");
        // Takes the normal failure path to release the lock and hide the panel set just above.
        OnStartupLoginFailed();
        return;
    }
    // The sign-in may answer after the view is gone (a scene change, a quit): the handlers
    // hold the view by handle and then do nothing.
    engine::Ref<LoginView> self(this);
    accounts->Login(
        kind, false,
        [self] {
            if (LoginView* v = self.Get()) v->OnStartupLoginSuccess();
        },
        [self] {
            if (LoginView* v = self.Get()) v->OnStartupLoginFailed();
        },
        [self] {
            if (LoginView* v = self.Get()) v->OnStartupLoginMerge();
        });
}

void LoginView::OnStartupLoginSuccess() { End(); }

void LoginView::OnStartupLoginFailed() {
    isLoggingIn = false;
    screens::Show(loadingPanel, false);
}

// isLoggingIn stays true while the merge view is up, so neither another sign-in nor Cancel can get
// in before the choice is made.
void LoginView::OnStartupLoginMerge() {
    UIManager* views = UIManager::Instance();
    if (!views) {
        engine::Log::Error(std::string(TAG) + "no view manager: the merge choice cannot be shown");
        OnStartupLoginFailed();
        return;
    }
    engine::Ref<LoginView> self(this);
    views->PushView(MERGE_VIEW, UILayer::FOREGROUND, [self](UIView* view) {
        LoginView* login = self.Get();
        auto* merge = dynamic_cast<MergeView*>(view);
        if (!merge) {
            engine::Log::Error(std::string(TAG) + "\"" + MERGE_VIEW + "\" is not a merge view");
            if (login) login->OnStartupLoginFailed();
            return;
        }
        merge->Init([self](MergeView* m) {
            // A merge view with an end callback does not close itself, so it is closed here, even
            // when the login view has already gone.
            m->OnClose();
            if (LoginView* v = self.Get()) v->End();
        });
    });
}

void LoginView::Cancel() {
    // Ending now would leave the sign-in to answer into a screen that has gone on.
    if (isLoggingIn) {
        engine::Log::Info(std::string(TAG) + "a sign-in runs: close ignored");
        return;
    }
    End();
}

void LoginView::End() {
    if (ended) return;
    // Set before the calls below, so a callback that leads back into End returns at once.
    ended = true;
    screens::Show(loadingPanel, false);
    if (GameApplication* app = GameApplication::Instance()) app->SetupUserData();
    if (endCallback) {
        // Runs a copy, so the function being executed survives if the callback replaces
        // endCallback or destroys this view.
        EndCallback callback = endCallback;
        callback(this);
    } else {
        OnClose();
    }
}

void LoginView::OnPrivacyButtonPressed() {
    screens::PlaySound(SoundIDs::SFX_SELECT);
    if (privacyPolicyUrl.empty()) {
        engine::Log::Warning(std::string(TAG) + "no privacy-policy address is set");
        return;
    }
    engine::UrlOpener::Open(privacyPolicyUrl);
}
