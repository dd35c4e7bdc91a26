/*
 * Shows the two coin balances of a sign-in conflict and passes the player's pick to the account
 * manager. Both buttons lead to Select, which settles the conflict once and then either runs the
 * end callback or closes the view. With a callback set, closing is the callback's job.
 */
#include "screens/login/MergeView.h"

#include <string>

#include "flow/GameApplication.h"
#include "screens/common/ScreenLinks.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/UserData.h"

DG_REGISTER_COMPONENT(MergeView)

namespace {

void SetCoins(const engine::Ref<engine::Text>& text, const Orvane::Accounts::UserData* data) {
    if (engine::Text* t = text.Get()) t->SetText(std::to_string(data ? data->coin : 0));
}

}  // namespace

void MergeView::Awake() {
    UIView::Awake();
    screens::OnClick(localButton, this, &MergeView::SelectLocal);
    screens::OnClick(remoteButton, this, &MergeView::SelectRemove);
}

void MergeView::Init(EndCallback callback) {
    using Orvane::Accounts::UserData;
    auto* accounts = Orvane::Accounts::AccountManager::Instance();
    SetCoins(coinLocalText, accounts ? accounts->GetUserData<UserData>() : nullptr);
    SetCoins(coinRemoteText, accounts ? accounts->GetRemoteUserData<UserData>() : nullptr);
    endCallback = std::move(callback);
}

void MergeView::InitWithEndCallback(std::function<void(UIView*)> callback) {
    // Passes emptiness on rather than wrapping it, because Select tests endCallback to decide
    // whether the view closes itself.
    if (!callback) {
        Init(nullptr);
        return;
    }
    Init([callback = std::move(callback)](MergeView* view) { callback(view); });
}

void MergeView::SelectLocal() { Select(true); }
void MergeView::SelectRemove() { Select(false); }

void MergeView::Select(bool local) {
    // A second tap while the view closes must not settle the conflict again.
    if (ended) return;
    ended = true;
    screens::PlaySound(SoundIDs::SFX_SELECT);
    // The choice goes in first, so the user data is set up only after the conflict is settled.
    if (auto* accounts = Orvane::Accounts::AccountManager::Instance()) accounts->SetMergeResult(local);
    if (GameApplication* app = GameApplication::Instance()) app->SetupUserData();
    if (endCallback) {
        // The copy keeps the running function alive if the callback drops this view.
        EndCallback callback = endCallback;
        callback(this);
    } else {
        OnClose();
    }
}
