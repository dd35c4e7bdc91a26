/*
 * Starts the account manager, binds its stores and answers who the player is. Init is a routine:
 * it restores the saved sign-in state and waits for the cloud's dependency check. Then it either
 * binds the record store alone, without a database, or wires up the cloud, the platform's sign-in
 * step and the record, leaderboard and friend stores. The cloud pointers are borrowed; in the
 * local-only case auth and database stay null. Id, name and photo need both a provider sign-in
 * state and a current cloud user, and are empty otherwise.
 */
#include "services/accounts/AccountManager.h"

#include <chrono>

#include "engine/core/Object.h"
#include "engine/online/Cloud.h"
#include "services/accounts/AccountManagerImpl.h"
#include "services/friends/FacebookUserDatabase.h"
#include "services/friends/UserFriendDatabase.h"
#include "services/leaderboards/LeaderboardController.h"
#include "shell/orvane/Logger.h"
#include "shell/orvane/OfflineData.h"

DG_REGISTER_COMPONENT(Orvane::Accounts::AccountManager)

namespace Orvane::Accounts {

using engine::online::Cloud;
using engine::online::DependencyStatus;
using engine::online::Task;

AccountManager* AccountManager::Create() {
    engine::Object* host = engine::Object::Create("AccountManager");
    return host->AddComponent<AccountManager>();
}

// Defined here because the unique_ptr members need the complete types of the sign-in step and the
// stores to delete them.
AccountManager::~AccountManager() = default;

void AccountManager::Update() {
    if (impl) impl->Update();
}

void AccountManager::OnDestroy() {
    // The cloud outlives the manager; nothing of it may call back into a manager that is gone.
    auth = otherAuth = nullptr;
    database = nullptr;
    app = otherApp = nullptr;
}

engine::Routine AccountManager::Init(std::unique_ptr<AccountManagerImpl> givenImpl,
                                     std::unique_ptr<UserDatabase> givenStore) {
    // Tested after the wait below: the component may be destroyed while the routine is suspended,
    // and its members must not be touched then.
    engine::Ref<AccountManager> self(this);
    LoadSignInState();
    // Has to precede impl->Init, which creates its provider only when GetCloud is not null.
    if (!cloud) cloud = &Cloud::Shared();
    // The answer comes as a task: its end is handed to the main thread before anything here
    // reads it, so the flags below are only ever touched there.
    auto checking = std::make_shared<bool>(true);
    // The callback shares ownership of both flags and does not capture this, so an answer that
    // arrives after the routine is gone still writes to live memory.
    auto available = std::make_shared<bool>(false);
    cloud->CheckDependencies().ContinueWith([checking, available](const Task<DependencyStatus>& t) {
        *available = t.IsCompleted() && t.Result() == DependencyStatus::Available;
        if (*available)
            Logger::Important("Setting up Firebase Auth");
        else
            Logger::Error(std::string("Could not resolve all Firebase dependencies: ") +
                          (t.IsCompleted()  ? "Unavailable"
                           : t.IsCanceled() ? "Cancelled"
                                            : t.Error()));
        *checking = false;
    });
    while (*checking) co_await engine::NextFrame();
    if (!self) co_return;

    if (!*available) {
        // A changed state is also saved, so a stored FACEBOOK (2) becomes 0 and the next start
        // does not restore it.
        SetSignInState(SignInState::UNKNOWN);
        // Served from the device only, so that the game still has the player's record.
        InitLocalOnly(std::move(givenStore));
        // givenImpl is dropped on this path and the social stores are not made: impl stays null,
        // and GetFriendList ends in FAILURE.
        co_return;
    }
    app = &cloud->DefaultApp();
    auth = &app->auth();
    database = &app->database();
    impl = std::move(givenImpl);
    if (impl) impl->Init(this);
    BindStore(std::move(givenStore), true);
    BindSocialStores();
    otherApp = &cloud->App(Cloud::kSecondaryApp);
    otherAuth = &otherApp->auth();
    // Set last, so that whoever polls IsInitialised finds the stores and both cloud apps in place.
    initialised = true;
}

void AccountManager::InitLocalOnly(std::unique_ptr<UserDatabase> store) {
    BindStore(std::move(store), false);
    initialised = true;
}

void AccountManager::BindStore(std::unique_ptr<UserDatabase> store, bool withCloud) {
    userDatabase = std::move(store);
    // A null store is accepted; GetUserData then returns null and MarkUserDataChanged does
    // nothing.
    if (!userDatabase) return;
    const std::string path = GetDatabaseFullPath(userDatabaseSubPath);
    if (withCloud)
        userDatabase->Init(this, path);
    else
        userDatabase->Init(UserDatabase::DatabaseSource{}, path);
}

void AccountManager::BindSocialStores() {
    leaderboardPath = GetDatabaseFullPath(leaderboardSubPath);
    leaderboardController = std::make_unique<LeaderboardController>(this);
    // With friends off this stays null, which GetFriendList and SyncFriendList test for.
    userFriendDatabase.reset();
    if (allowFriends) {
        userFriendDatabase = std::make_unique<UserFriendDatabase>();
        userFriendDatabase->Init(this, GetDatabaseFullPath(userFriendDatabaseSubPath));
    }
    facebookUserDatabase = std::make_unique<FacebookUserDatabase>();
    facebookUserDatabase->Init(this, GetDatabaseFullPath(facebookUserDatabaseSubPath));
}

int64_t AccountManager::GetCurrentTime() const {
    const int64_t unix = unixTimeSource ? unixTimeSource()
                                        : std::chrono::duration_cast<std::chrono::seconds>(
                                              std::chrono::system_clock::now().time_since_epoch())
                                              .count();
    // Unix time 86400, one day after the epoch, gives 62135683200.
    return unix + UNIX_EPOCH_SECONDS;
}

void AccountManager::SetSignInState(SignInState state) {
    if (state == signInState) return;
    signInState = state;
    SaveSignInState();
}

void AccountManager::LoadSignInState() {
    const int saved = OfflineData::GetInt(SignInStateSaveString, 0);
    // The stored integer is cast only within 0 to 5; a saved 6 or -1, like a missing value, reads
    // as UNKNOWN.
    signInState = saved >= 0 && saved <= static_cast<int>(SignInState::GOOGLE)
                      ? static_cast<SignInState>(saved)
                      : SignInState::UNKNOWN;
}

void AccountManager::SaveSignInState() {
    OfflineData::SetInt(SignInStateSaveString, static_cast<int>(signInState));
}

const engine::online::AuthUser* AccountManager::GetFirebaseUser() const {
    return auth ? auth->CurrentUser() : nullptr;
}

std::string AccountManager::GetUserId() const {
    const auto* user = GetFirebaseUser();
    // HasLoggedIn is false for UNKNOWN and GUEST, so a guest gets an empty id even if auth still
    // has a current user.
    return HasLoggedIn() && user ? user->uid : std::string();
}

std::string AccountManager::GetUserDisplayName() const {
    const auto* user = GetFirebaseUser();
    if (!HasLoggedIn() || !user) return {};
    // The cloud's name wins; an empty one is replaced by the name remembered on the device for
    // this account kind.
    if (!user->displayName.empty() || !impl) return user->displayName;
    return impl->GetCachedDisplayName(signInState);
}

std::string AccountManager::GetUserPhotoUrl() const {
    const auto* user = GetFirebaseUser();
    if (!HasLoggedIn() || !user) return {};
    if (!user->photoUrl.empty() || !impl) return user->photoUrl;
    return impl->GetCachedPhotoUrl(signInState);
}

std::string AccountManager::GetDatabaseFullPath(const std::string& subPath) const {
    // Root "game" and "users" give "game/users"; an empty root gives "users", without a leading
    // slash.
    return databaseRootPath.empty() ? subPath : databaseRootPath + "/" + subPath;
}

void AccountManager::MarkUserDataChanged() {
    if (userDatabase) userDatabase->MarkUserDataChanged();
}

}  // namespace Orvane::Accounts
