// The sign-in, link and merge flows of the account manager.
#include "engine/online/Auth.h"
#include "engine/online/Cloud.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/AccountManagerImpl.h"
#include "services/friends/FacebookUserDatabase.h"
#include "services/friends/UserFriendDatabase.h"
#include "shell/orvane/Logger.h"

namespace Orvane::Accounts {

using engine::online::AuthUser;
using engine::online::Credential;
using engine::online::Task;

namespace {
// Callbacks are optional: an unset one is skipped.
void Call(const AccountManager::Action& a) {
    if (a) a();
}
}  // namespace

// The flag goes up before the routine starts, so a flow that ended at once could not have its own
// reset overwritten.
void AccountManager::StartFlow(engine::Routine flow) {
    flowRunning = true;
    StartRoutine(std::move(flow));
}

// The state and the flag are settled before the callback runs, so the callback may start another
// sign-in without being turned away as a second flow.
void AccountManager::Fail(const Action& onFailure, SignInState stateAfter) {
    SetSignInState(stateAfter);
    flowRunning = false;
    Call(onFailure);
}

// UNKNOWN returns without calling back at all. GUEST needs no provider and finishes within this
// call; the other states run as a flow and call back later.
void AccountManager::Login(SignInState state, bool silent, Action onSuccess, Action onFailure,
                           Action onMerge) {
    if (state == SignInState::UNKNOWN) return;
    if (state == SignInState::GUEST) {
        Logout();
        SetSignInState(SignInState::GUEST);
        Call(onSuccess);
        return;
    }
    // One flow at a time: they share processResult, pullResult and the provider's credential, and
    // two would overwrite each other's.
    if (flowRunning || !auth) {
        Logger::Error(flowRunning ? "a sign-in is already running" : "no sign-in without the cloud services");
        Call(onFailure);
        return;
    }
    StartFlow(LoginProvider(state, silent, {std::move(onSuccess), std::move(onFailure), std::move(onMerge)}));
}

void AccountManager::Link(SignInState state, bool silent, Action onSuccess, Action onFailure,
                          Action onMerge) {
    if (state == SignInState::UNKNOWN) return;
    if (state == SignInState::GUEST) {
        Call(onSuccess);
        return;
    }
    // Linking the provider the player is already signed in with is refused as well.
    if (flowRunning || !auth || state == signInState) {
        Call(onFailure);
        return;
    }
    StartFlow(LinkProvider(state, silent, {std::move(onSuccess), std::move(onFailure), std::move(onMerge)}));
}

void AccountManager::Logout() {
    if (userFriendDatabase) userFriendDatabase->ResetFriendListCache();
    if (auth) auth->SignOut();
    // Relies on the order of the enum: states from FACEBOOK upwards get a provider logout. The
    // provider is told first, while signInState still names it; lower states are left as they are.
    if (signInState >= SignInState::FACEBOOK) {
        if (impl) impl->Logout(signInState);
        SetSignInState(SignInState::UNKNOWN);
    }
}

// Only the Apple and Google logins take the silent flag. The default branch sends every state not
// listed above to Google.
engine::Routine AccountManager::ProviderStep(SignInState state, bool silent) {
    switch (state) {
        case SignInState::FACEBOOK:
            co_await impl->LoginFacebook();
            break;
        case SignInState::GOOGLE_PLAY:
            co_await impl->LoginGooglePlay();
            break;
        case SignInState::APPLE:
            co_await impl->LoginApple(silent);
            break;
        default:
            co_await impl->LoginGoogle(silent);
            break;
    }
    // The flows test the manager's own processResult, so the provider's outcome is copied over.
    processResult = impl->processResult;
}

engine::Routine AccountManager::LoginProvider(SignInState state, bool silent, Callbacks cb) {
    // Tests false once the manager is gone. A coroutine can outlive the object it was started on,
    // so self is checked after a wait before members are touched.
    engine::Ref<AccountManager> self(this);
    if (!impl) {
        Fail(cb.onFailure, SignInState::UNKNOWN);
        co_return;
    }
    co_await ProviderStep(state, silent);
    if (!self) co_return;
    if (processResult == ProcessResult::FAILURE) {
        Fail(cb.onFailure, SignInState::UNKNOWN);
        co_return;
    }
    // A quick sign-in that found the earlier one still valid brings no credential; it needs
    // a user still signed in.
    if (!impl->credential && !auth->CurrentUser()) {
        Fail(cb.onFailure, signInState);
        co_return;
    }
    // The credential may be empty here, for a reused sign-in; LoginWithCredential then skips the
    // sign-in and goes on with the current user.
    co_await LoginWithCredential(impl->credential, state, std::move(cb));
}

// Takes the auth to sign in on as a parameter: the login flow passes the game's own, the link flow
// the second one, to reach the account that holds the credential. The outcome is left in
// processResult.
engine::Routine AccountManager::LoginInternal(engine::online::Auth* on, Credential credential) {
    processResult = ProcessResult::UNKNOWN;
    Task<AuthUser> t = on->SignInWithCredential(credential);
    while (!t.IsDone()) co_await engine::NextFrame();
    if (t.IsCanceled()) {
        Logger::Error("SignInWithCredentialAsync was canceled.");
        processResult = ProcessResult::FAILURE;
    } else if (t.IsFaulted()) {
        Logger::Error("SignInWithCredentialAsync encountered an error: " + t.Error());
        processResult = ProcessResult::FAILURE;
    } else {
        Logger::Important("User signed in successfully: " + t.Result().displayName + " (" + t.Result().uid +
                          ")");
        processResult = ProcessResult::SUCCESS;
    }
}

// Fetches a user's record into the store's remote copy and leaves the outcome in pullResult. The
// old copy and result are cleared first, so an earlier account's data cannot be taken for this
// one's. The callback fills a shared slot that does not depend on this coroutine's lifetime.
engine::Routine AccountManager::Pull(engine::online::Database* from, std::string userId) {
    engine::Ref<AccountManager> self(this);
    pullResult.reset();
    userDatabase->ClearRemoteData();
    auto got = std::make_shared<std::optional<PullResult>>();
    userDatabase->PullData(*from, userId, [got](PullResult r) { *got = r; });
    while (!got->has_value()) co_await engine::NextFrame();
    if (self) pullResult = **got;
}

// Signs in, refreshes the friend list and the cached name and photo, then pulls the account's
// record. That decides the ending: an unreadable record signs out again, a record that meets
// anonymous data on the device goes to onMerge, and the rest is merged or newly created and goes
// to onSuccess.
engine::Routine AccountManager::LoginWithCredential(std::optional<Credential> credential,
                                                    SignInState endSignInState, Callbacks cb) {
    engine::Ref<AccountManager> self(this);
    if (credential) {
        co_await LoginInternal(auth, *credential);
        if (!self) co_return;
        if (processResult == ProcessResult::FAILURE) {
            Fail(cb.onFailure, SignInState::UNKNOWN);
            co_return;
        }
    }
    // Set before the record is known; a failed pull below takes it back to UNKNOWN.
    SetSignInState(endSignInState);
    if (allowFriends) {
        // Fills the friend-list cache for the friend boards and the Facebook sync.
        AccountRequest::Ptr friends = GetFriendList();
        while (!friends->IsDone()) co_await engine::NextFrame();
        if (!self) co_return;
    }
    if (impl && auth->CurrentUser()) {
        impl->SetCachedDisplayName(endSignInState, auth->CurrentUser()->displayName);
        // An empty photo address is not passed on, so it cannot replace a cached one.
        if (!auth->CurrentUser()->photoUrl.empty())
            impl->SetCachedPhotoUrl(endSignInState, auth->CurrentUser()->photoUrl);
    }
    const std::string uid = auth->UserId();
    processResult = ProcessResult::UNKNOWN;
    co_await Pull(database, uid);
    if (!self) co_return;
    processResult = ProcessResult::SUCCESS;
    if (*pullResult == PullResult::Failed) {
        // Nothing is known of the account's record: writing the device's over it, or a fresh
        // one, could lose what it holds. Not signed in, then; the player may try again.
        Logger::Error("the account's record could not be read; signed out");
        auth->SignOut();
        processResult = ProcessResult::FAILURE;
        Fail(cb.onFailure, SignInState::UNKNOWN);
        co_return;
    }
    // A conflict needs both sides: a record on the server and anonymous data on the device. The
    // player stays signed in while SetMergeResult is awaited, and the flow counts as ended before
    // onMerge is called.
    if (*pullResult == PullResult::Found && userDatabase->HasAnonymousData()) {
        // The remote copy stays in the store for the merge screen.
        dataConflictType = DataConflictType::LOCAL_REMOTE;
        processResult = ProcessResult::FAILURE_CONFLICT;
        if (endSignInState == SignInState::FACEBOOK) co_await AfterFacebookLogin();
        if (!self) co_return;
        flowRunning = false;
        Call(cb.onMerge);
        co_return;
    }
    // Without anonymous data there is nothing to ask: a found record is merged, and an account
    // without one gets a new record under its id.
    if (*pullResult == PullResult::Found)
        userDatabase->MergeRemoteData(uid);
    else
        userDatabase->NewRemoteData(uid);
    if (endSignInState == SignInState::FACEBOOK) co_await AfterFacebookLogin();
    if (!self) co_return;
    flowRunning = false;
    Call(cb.onSuccess);
}

engine::Routine AccountManager::AfterFacebookLogin() {
    engine::Ref<AccountManager> self(this);
    if (facebookUserDatabase && impl) facebookUserDatabase->PushUserId(impl->GetFacebookUserId());
    // The sync runs only when the friend list is cached, which the login flow has tried to do
    // before it comes here.
    if (allowFriends && userFriendDatabase && userFriendDatabase->HasFriendListCache())
        co_await SyncFacebookFriends();
}

engine::Routine AccountManager::LinkProvider(SignInState state, bool silent, Callbacks cb) {
    engine::Ref<AccountManager> self(this);
    if (!impl) {
        Fail(cb.onFailure, signInState);
        co_return;
    }
    co_await ProviderStep(state, silent);
    if (!self) co_return;
    // Unlike a login, a link cannot do without a credential, as there would be nothing to attach.
    // Failures keep the current signInState, because the player's present sign-in is not touched.
    if (processResult == ProcessResult::FAILURE || !impl->credential) {
        Fail(cb.onFailure, signInState);
        co_return;
    }
    co_await LinkWithCredential(*impl->credential, state, std::move(cb));
}

// Leaves one of three outcomes: SUCCESS, FAILURE for a cancelled task, and FAILURE_CONFLICT for an
// error, which sends the caller on to try the credential on the second auth.
engine::Routine AccountManager::LinkInternal(Credential credential) {
    processResult = ProcessResult::UNKNOWN;
    Task<AuthUser> t = auth->LinkWithCredential(credential);
    while (!t.IsDone()) co_await engine::NextFrame();
    if (t.IsCanceled()) {
        Logger::Error("LinkWithCredentialAsync was canceled.");
        processResult = ProcessResult::FAILURE;
    } else if (t.IsFaulted()) {
        // Taken as a credential that another account holds; signing in with it tells.
        Logger::Error("LinkWithCredentialAsync encountered an error: " + t.Error());
        processResult = ProcessResult::FAILURE_CONFLICT;
    } else {
        Logger::Important("Credentials successfully linked to Firebase user: " + t.Result().displayName +
                          " (" + t.Result().uid + ")");
        processResult = ProcessResult::SUCCESS;
    }
}

// Tries to link first. On a conflict it signs in to the other account through otherAuth, so the
// current session stays open while that account's record is read, and then leaves the choice
// between the two accounts to onMerge.
engine::Routine AccountManager::LinkWithCredential(Credential credential, SignInState endSignInState,
                                                   Callbacks cb) {
    engine::Ref<AccountManager> self(this);
    co_await LinkInternal(credential);
    if (!self) co_return;
    if (processResult == ProcessResult::SUCCESS) {
        flowRunning = false;
        Call(cb.onSuccess);
        co_return;
    }
    if (processResult == ProcessResult::FAILURE) {
        Fail(cb.onFailure, signInState);
        co_return;
    }
    co_await LoginInternal(otherAuth, credential);
    if (!self) co_return;
    if (processResult == ProcessResult::FAILURE) {
        Fail(cb.onFailure, signInState);
        co_return;
    }
    // Without a merge callback nobody could settle the conflict, so the second session is closed
    // and the link fails.
    if (!cb.onMerge) {
        otherAuth->SignOut();
        Fail(cb.onFailure, signInState);
        co_return;
    }
    otherSignInState = endSignInState;
    processResult = ProcessResult::UNKNOWN;
    // Reads from the second app's database with the second user's id, but into the same
    // userDatabase, where SetMergeResult finds it as the remote copy.
    co_await Pull(&otherApp->database(), otherAuth->UserId());
    if (!self) co_return;
    if (*pullResult == PullResult::Failed) {
        // Choosing the other account would write over its record unseen: no merge is offered.
        Logger::Error("the other account's record could not be read; the link is given up");
        otherAuth->SignOut();
        otherSignInState = SignInState::UNKNOWN;
        processResult = ProcessResult::FAILURE;
        Fail(cb.onFailure, signInState);
        co_return;
    }
    // Kept apart from pullResult, which another Pull would reset before the player has chosen. The
    // second session also stays open until SetMergeResult.
    otherPullResult = *pullResult;
    processResult = ProcessResult::FAILURE_CONFLICT;
    dataConflictType = DataConflictType::ACCOUNT_ACCOUNT;
    flowRunning = false;
    Call(cb.onMerge);
}

// Applies the player's choice: true keeps the device's data or the current account, false takes
// the remote data or the other account. With no conflict pending it does nothing, so a second call
// after the choice has no effect.
void AccountManager::SetMergeResult(bool local) {
    if (dataConflictType == DataConflictType::NONE || !userDatabase || !auth) return;
    if (dataConflictType == DataConflictType::LOCAL_REMOTE) {
        // The device's data is also used when no remote copy is held, since there is then nothing
        // to force over it.
        if (local || !userDatabase->HasRemoteData())
            userDatabase->ForceLocalData(GetUserId());
        else
            userDatabase->ForceRemoteData(GetUserId());
    } else if (local) {
        // Keeping the current account changes no data; only the second session is closed.
        otherAuth->SignOut();
    } else {
        // The other account becomes the game's: its app, its user, its database.
        std::swap(app, otherApp);
        // The swap exchanges only the apps, so the pointers derived from them are taken again.
        // From here otherAuth belongs to the account being left, and the sign-out below ends that
        // one, not the one just chosen.
        auth = &app->auth();
        otherAuth = &otherApp->auth();
        database = &app->database();
        otherAuth->SignOut();
        SetSignInState(otherSignInState);
        otherSignInState = SignInState::UNKNOWN;
        // A record found during the link is merged into the game; if the other account had none,
        // it gets a new one.
        if (otherPullResult == PullResult::Found && userDatabase->HasRemoteData())
            userDatabase->MergeRemoteData(GetUserId());
        else
            userDatabase->NewRemoteData(GetUserId());
    }
    // Done last, because the branches above still read the conflict type and the remote copy.
    dataConflictType = DataConflictType::NONE;
    userDatabase->ClearRemoteData();
}

}  // namespace Orvane::Accounts
