/*
 * Runs provider sign-ins as routines that leave their outcome in members: processResult,
 * credential and, for Facebook, the user id. ProviderSignIn is the common path: it clears the old
 * outcome, starts the provider's task, polls it once per frame, then stores the credential or logs
 * the failure. Because the members are shared, one sign-in has to end before the next starts.
 * Display names and photo addresses are kept in the device's preferences, one entry per account
 * kind.
 */
#include "services/accounts/AccountManagerImpl.h"

#include "engine/online/Cloud.h"
#include "shell/orvane/Logger.h"
#include "shell/orvane/OfflineData.h"

namespace Orvane::Accounts {

using namespace engine::online;

namespace {
// FACEBOOK is 2, so its display name is stored under "cached_name_2". Renumbering the enum would
// orphan saved entries.
std::string Key(const char* prefix, AccountManager::SignInState state) {
    return prefix + std::to_string(static_cast<int>(state));
}
}  // namespace

AccountManagerImpl::AccountManagerImpl() = default;
AccountManagerImpl::~AccountManagerImpl() = default;

void AccountManagerImpl::Init(AccountManager* am) {
    accountManager = am;
    // Without a cloud no provider is made, and LoginFacebook then goes through Unsupported.
    if (am && am->GetCloud())
        facebook = std::make_unique<LocalSignInProvider>(am->GetCloud()->file(), Providers::kFacebook);
}

engine::Routine AccountManagerImpl::ProviderSignIn(SignInProvider& provider, bool silent, std::string what,
                                                   std::vector<std::string> permissions) {
    processResult = ProcessResult::UNKNOWN;
    credential.reset();
    // This object holds the only strong reference to alive, so an expired guard after the wait
    // means that no member may be touched.
    std::weak_ptr<bool> guard = alive;
    Task<engine::online::ProviderSignIn> t = provider.SignIn(silent, std::move(permissions));
    while (!t.IsDone()) co_await engine::NextFrame();
    if (guard.expired()) co_return;
    if (t.IsCanceled()) {
        Logger::Error(what + " was canceled.");
        processResult = ProcessResult::FAILURE;
    } else if (t.IsFaulted()) {
        Logger::Error(what + " encountered an error: " + t.Error());
        processResult = ProcessResult::FAILURE;
    } else {
        credential = t.Result().credential;
        processResult = ProcessResult::SUCCESS;
    }
}

engine::Routine AccountManagerImpl::Unsupported() {
    processResult = ProcessResult::UNKNOWN;
    credential.reset();
    co_await engine::NextFrame();
    processResult = ProcessResult::FAILURE;
}

engine::Routine AccountManagerImpl::LoginFacebook() {
    // Cleared up front, so a failed or cancelled sign-in does not leave the previous user's id
    // behind.
    facebookUserId.clear();
    if (!facebook) return Unsupported();
    std::vector<std::string> permissions{"public_profile", "email"};
    if (accountManager && accountManager->allowFriends) permissions.push_back("user_friends");
    // The lambda captures nothing: it is a temporary, and parameters are copied into the routine's
    // frame, where they outlast it.
    return [](AccountManagerImpl* self, std::weak_ptr<bool> guard,
              std::vector<std::string> permissions) -> engine::Routine {
        co_await self->ProviderSignIn(*self->facebook, false, "FacebookLogin", std::move(permissions));
        // ProviderSignIn sets the credential only on success, so this test also covers
        // cancellation and errors.
        if (!guard.expired() && self->credential) self->facebookUserId = self->credential->identity;
    }(this, alive, std::move(permissions));
}

engine::Routine AccountManagerImpl::GetFacebookFriends(std::function<void(ProcessResult)> callback) {
    // Emptied first, so after a failed query the list holds no friends from an earlier one.
    facebookFriendIds.clear();
    std::weak_ptr<bool> guard = alive;
    // Stays FAILURE when there is no provider; the callback is then called without any wait.
    ProcessResult result = ProcessResult::FAILURE;
    if (facebook) {
        Task<std::vector<std::string>> t = facebook->FriendIdentities(FACEBOOK_FRIEND_LIMIT);
        while (!t.IsDone()) co_await engine::NextFrame();
        // If the object died during the wait, the routine ends without calling the callback.
        if (guard.expired()) co_return;
        if (t.IsCompleted()) {
            facebookFriendIds = t.Result();
            result = ProcessResult::SUCCESS;
        } else {
            Logger::Error("The Facebook friend query failed: " +
                          (t.IsCanceled() ? std::string("cancelled") : t.Error()));
        }
    }
    if (callback) callback(result);
}

engine::Routine AccountManagerImpl::LoginGoogle(bool) { return Unsupported(); }
engine::Routine AccountManagerImpl::LoginGooglePlay() { return Unsupported(); }
engine::Routine AccountManagerImpl::LoginApple(bool) { return Unsupported(); }

void AccountManagerImpl::Logout(SignInState state) {
    // Other kinds have no provider here; AccountManagerAndroidImpl calls this first and then
    // handles GOOGLE itself.
    if (state == SignInState::FACEBOOK && facebook) facebook->SignOut();
}

std::string AccountManagerImpl::GetCachedDisplayName(SignInState state) const {
    return OfflineData::GetString(Key("cached_name_", state));
}

void AccountManagerImpl::SetCachedDisplayName(SignInState state, const std::string& name) {
    OfflineData::SetString(Key("cached_name_", state), name);
}

std::string AccountManagerImpl::GetCachedPhotoUrl(SignInState state) const {
    return OfflineData::GetString(Key("cached_photo_", state));
}

void AccountManagerImpl::SetCachedPhotoUrl(SignInState state, const std::string& url) {
    OfflineData::SetString(Key("cached_photo_", state), url);
}

}  // namespace Orvane::Accounts
