#pragma once
// The login screen ("UI/Views/Login" at start-up, "UI/Views/Login2" from the settings, win
// and leaderboard screens): the platform's sign-in buttons and a guest button, a loading
// panel while a sign-in runs, and the merge screen when a changed guest record on the device
// meets an existing record in the cloud.
//
// One sign-in at a time: a tap on any sign-in button, or on the close control, while one runs
// is ignored. A failure leaves the screen open for another try; a success, a guest sign-in,
// a merge choice or a cancel ends it. Ending runs once: the user data is set up again, then
// the end callback runs with the view, or without one the view closes itself. Handlers of a
// sign-in that answer after the view has gone find it gone and do nothing.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/TypeRegistry.h"
#include "flow/LoginScreen.h"
#include "services/accounts/AccountManager.h"
#include "shell/views/UIView.h"

class LoginView : public UIView, public LoginScreen {
    DG_COMPONENT("LoginView")
public:
    using EndCallback = std::function<void(LoginView*)>;
    static constexpr const char* MERGE_VIEW = "UI/Views/Merge";

    // Run when the view ends; empty: the view closes itself.
    EndCallback endCallback;

    std::vector<engine::Ref<engine::Object>> androidButtons;
    std::vector<engine::Ref<engine::Object>> iosButtons;
    engine::Ref<engine::Object> loadingPanel;
    engine::Ref<engine::Object> facebookButton;
    engine::Ref<engine::Object> googleButton;
    engine::Ref<engine::Object> appleButton;
    engine::Ref<engine::Object> guestButton;
    engine::Ref<engine::Object> closeButton;
    engine::Ref<engine::Object> privacyButton;
    // The privacy-policy page, a setting of the template.
    std::string privacyPolicyUrl;

    template <class V>
    void Fields(V& v) {
        UIView::Fields(v);
        v("androidButtons", androidButtons);
        v("iosButtons", iosButtons);
        v("loadingPanel", loadingPanel);
        v("facebookButton", facebookButton);
        v("googleButton", googleButton);
        v("appleButton", appleButton);
        v("guestButton", guestButton);
        v("closeButton", closeButton);
        v("privacyButton", privacyButton);
        v("privacyPolicyUrl", privacyPolicyUrl);
    }

    void Awake() override;
    void OnLoaded() override;

    void Init(EndCallback callback) { endCallback = std::move(callback); }
    void SetEndCallback(std::function<void(UIView*)> callback) override;

    void OnLoginFacebook();
    void OnLoginGoogle();
    void OnLoginApple();
    void OnLoginGuest();
    // Ends the view without signing in; ignored while a sign-in runs.
    void Cancel();
    void OnPrivacyButtonPressed();

    void OnStartupLoginSuccess();
    void OnStartupLoginFailed();
    void OnStartupLoginMerge();

    bool IsLoggingIn() const { return isLoggingIn; }
    bool HasEnded() const { return ended; }

private:
    using SignInState = Orvane::Accounts::AccountManager::SignInState;
    void Login(SignInState kind, const char* name);
    void End();

    bool isLoggingIn = false;
    bool ended = false;
};
