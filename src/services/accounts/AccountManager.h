#pragma once
// The player's identity for the whole run: which kind of account is in use (saved as the
// preferences integer "sign_in_state"), the cloud app it is signed in to, and the store
// of the player's record (UserDatabase). The flow reads and changes the record through
// GetUserData and follows each change with MarkUserDataChanged.
//
// Init checks whether the cloud services are on this device. Without them the state is
// UNKNOWN and the store is bound to no database: the record lives on the device only, and
// the game starts as it would offline.
//
// Sign-in (Login with a provider) ends with exactly one callback, on the main thread:
//  - onSuccess: signed in, the two copies of the record settled;
//  - onMerge: signed in, but a changed guest record meets the account's own record
//    (LOCAL_REMOTE), or a linked provider belongs to another account (ACCOUNT_ACCOUNT):
//    the player chooses, and SetMergeResult must follow;
//  - onFailure: not signed in (state UNKNOWN). This includes a sign-in whose read of the
//    account's record failed: nothing is known of what the cloud holds, so nothing is
//    written there, and the account is signed out again.
// One flow runs at a time; a second one started meanwhile fails at once.
//
// Leaderboards (AccountManagerLeaderboards.cpp): a board's key is the song's leaderboard path
// (SongData::GetLeaderboardPath); it must be one database key, so a song name holding one of
// . # $ [ ] / ends every board operation FAILURE without touching the database. The player's
// best entry per board is cached on the device under "cached_score/" + key + "/" + user id.
// Friends (AccountManagerFriends.cpp): the friend list kept under "user-friends", the
// Facebook-id map under "facebook-users" and the sync of Facebook friends after a Facebook
// sign-in. Times are GetCurrentTime: whole seconds since 0001-01-01 UTC.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Multicast.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/online/Credential.h"
#include "services/accounts/AccountRequest.h"
#include "services/accounts/UserDatabase.h"
#include "shell/utilities/SingletonPersistent.h"

namespace engine::online {
class Auth;
struct AuthUser;
class Cloud;
class CloudApp;
class Database;
}  // namespace engine::online

namespace Orvane::Accounts {

class AccountManagerImpl;
class FacebookUserDatabase;
class LeaderboardController;
class UserFriendDatabase;

class AccountManager : public Orvane::Utilities::SingletonPersistent<AccountManager> {
    DG_COMPONENT("AccountManager")
public:
    enum class SignInState { UNKNOWN = 0, GUEST = 1, FACEBOOK = 2, GOOGLE_PLAY = 3, APPLE = 4, GOOGLE = 5 };
    enum class ProcessResult { UNKNOWN = 0, SUCCESS = 1, FAILURE = 2, FAILURE_CONFLICT = 3 };
    enum class DataConflictType { NONE = -1, LOCAL_REMOTE = 0, ACCOUNT_ACCOUNT = 1 };

    static constexpr int MAX_CONCURRENCY = 4;
    static constexpr const char* SignInStateSaveString = "sign_in_state";
    static constexpr const char* CachedScorePrefixSaveString = "cached_score";
    // Seconds from 0001-01-01 to 1970-01-01, both UTC.
    static constexpr int64_t UNIX_EPOCH_SECONDS = 62135596800;

    std::string databaseRootPath;
    std::string userDatabaseSubPath = "users";
    std::string leaderboardSubPath = "user-scores";
    std::string userFriendDatabaseSubPath = "user-friends";
    std::string facebookUserDatabaseSubPath = "facebook-users";
    bool allowFriends = true;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("databaseRootPath", databaseRootPath);
        v("userDatabaseSubPath", userDatabaseSubPath);
        v("leaderboardSubPath", leaderboardSubPath);
        v("userFriendDatabaseSubPath", userFriendDatabaseSubPath);
        v("facebookUserDatabaseSubPath", facebookUserDatabaseSubPath);
        v("allowFriends", allowFriends);
    }

    // Makes a new object named "AccountManager" carrying the component.
    static AccountManager* Create();

    ~AccountManager() override;
    void Update() override;
    void OnDestroy() override;

    // The cloud the manager works with; the shared one unless set before Init (tests).
    void SetCloud(engine::online::Cloud* c) { cloud = c; }
    engine::online::Cloud* GetCloud() const { return cloud; }
    // Ends once the dependency check has answered and the store is bound.
    engine::Routine Init(std::unique_ptr<AccountManagerImpl> impl,
                         std::unique_ptr<UserDatabase> userDatabase);
    // Binds the store to no database: the record lives on the device only. What Init does
    // when the cloud services are not on this device; also for programs that run a level
    // without the start-up (tools, tests).
    void InitLocalOnly(std::unique_ptr<UserDatabase> userDatabase);
    bool IsInitialised() const { return initialised; }
    // Whether the cloud services answered Available at Init.
    bool HasCloud() const { return database != nullptr; }

    SignInState GetSignInState() const { return signInState; }
    bool HasLoggedIn() const { return signInState > SignInState::GUEST; }
    void SetSignInState(SignInState state);
    void LoadSignInState();
    void SaveSignInState();

    std::string GetUserId() const;
    std::string GetUserDisplayName() const;
    std::string GetUserPhotoUrl() const;
    engine::online::Auth* GetFirebaseAuth() const { return auth; }
    engine::online::Database* GetFirebaseDatabase() const { return database; }
    const engine::online::AuthUser* GetFirebaseUser() const;
    std::string GetDatabaseFullPath(const std::string& subPath) const;
    // Whole seconds since 0001-01-01 00:00 UTC.
    int64_t GetCurrentTime() const;
    // Tests: where GetCurrentTime reads the Unix time in seconds (the system clock when unset).
    void SetUnixTimeSource(std::function<int64_t()> source) { unixTimeSource = std::move(source); }

    template <class T>
    T* GetUserData() {
        return userDatabase ? userDatabase->GetData<T>() : nullptr;
    }
    template <class T>
    T* GetRemoteUserData() {
        return userDatabase ? userDatabase->GetRemoteData<T>() : nullptr;
    }
    void MarkUserDataChanged();
    UserDatabase* GetUserDatabase() const { return userDatabase.get(); }
    AccountManagerImpl* GetImpl() const { return impl.get(); }

    void LoginGuest() { SetSignInState(SignInState::GUEST); }

    using Action = std::function<void()>;
    // GUEST signs out and succeeds at once; a provider starts its flow; UNKNOWN does nothing.
    void Login(SignInState state, bool silent, Action onSuccess, Action onFailure, Action onMerge);
    // Adds a provider to the signed-in account (GUEST succeeds at once).
    void Link(SignInState state, bool silent, Action onSuccess, Action onFailure, Action onMerge);
    // Signs out; a provider account becomes UNKNOWN, a guest stays GUEST. The record stays.
    void Logout();
    // Settles the waiting conflict: `local` keeps the device's record (LOCAL_REMOTE) or the
    // current account (ACCOUNT_ACCOUNT). Nothing without a conflict.
    void SetMergeResult(bool local);
    DataConflictType GetDataConflictType() const { return dataConflictType; }
    ProcessResult GetProcessResult() const { return processResult; }
    bool IsFlowRunning() const { return flowRunning; }

    // ---------------------------------------------------------------- leaderboards
    // Each returns its request at once; see LeaderboardController for what each reads.
    // Result: the board's best `total` entries, best first.
    AccountRequest::Ptr GetTopScores(const std::string& subPath, int total);
    // Result: the player's and the friends' entries, best first, at most `total`.
    AccountRequest::Ptr GetTopFriendScores(const std::string& subPath, int total);
    // Result: the player's own entry on the server, or nothing.
    AccountRequest::Ptr GetUserScore(const std::string& subPath);
    // The player's cached entry; nothing when not logged in or none is cached.
    std::optional<LeaderboardUserScore> GetCachedUserScore(const std::string& subPath) const;
    // Records a score: the best of the cached entry, the new score and the server's entry is
    // kept on both sides. Result: that best entry. A failed read of the server's entry writes
    // nothing to the server (it may hold a better score) and ends FAILURE.
    AccountRequest::Ptr UpdateUserScore(const std::string& subPath, int score);
    std::optional<LeaderboardUserScore> GetCachedScore(const std::string& subPath,
                                                       const std::string& userId) const;
    void SaveCachedScore(const std::string& subPath, const std::string& userId,
                         const std::optional<LeaderboardUserScore>& userScore);
    void ClearCachedScore(const std::string& subPath, const std::string& userId);
    std::string GetServerScoreFullPath(const std::string& subPath) const;
    std::string GetCachedScoreFullPath(const std::string& subPath) const;
    std::string GetCachedScoreFullPath(const std::string& subPath, const std::string& userId) const;
    // Told (board key, user id) when the cached best entry changes.
    int RegisterUserScoreChanged(std::function<void(std::string, std::string)> callback) {
        return OnUserScoreChanged.Add(std::move(callback));
    }
    void UnregisterUserScoreChanged(int token) { OnUserScoreChanged.Remove(token); }
    LeaderboardController* GetLeaderboardController() const { return leaderboardController.get(); }

    // ---------------------------------------------------------------- friends
    // Result: the player's friend list (shared with the friend store's cache); FAILURE at
    // once with friends off.
    AccountRequest::Ptr GetFriendList(AccountRequest::Ptr request = nullptr);
    // After a Facebook sign-in: the friends Facebook reports, mapped to user ids, merged into
    // the stored list.
    engine::Routine SyncFacebookFriends();
    // Merges one source's friend ids (mask one bit) into `friends` and writes the changes.
    void SyncFriendList(std::vector<UserFriendData>& friends,
                        std::optional<std::vector<std::string>> friendIds, int mask);
    UserFriendDatabase* GetUserFriendDatabase() const { return userFriendDatabase.get(); }
    FacebookUserDatabase* GetFacebookUserDatabase() const { return facebookUserDatabase.get(); }

private:
    engine::Routine TopFriendScores(std::string subPath, int total, AccountRequest::Ptr request);
    engine::Routine UploadScore(std::string subPath, int score, AccountRequest::Ptr request);
    // Why the board key cannot be used (logged), or empty.
    static std::string BoardProblem(const std::string& subPath);
    // After a Facebook sign-in that succeeded or met a conflict.
    engine::Routine AfterFacebookLogin();
    void BindSocialStores();

    struct Callbacks {
        Action onSuccess, onFailure, onMerge;
    };
    // Runs the flow as a routine of the manager; its end calls exactly one callback.
    void StartFlow(engine::Routine flow);
    engine::Routine LoginProvider(SignInState state, bool silent, Callbacks cb);
    engine::Routine LinkProvider(SignInState state, bool silent, Callbacks cb);
    engine::Routine LoginWithCredential(std::optional<engine::online::Credential> credential,
                                        SignInState endSignInState, Callbacks cb);
    engine::Routine LinkWithCredential(engine::online::Credential credential, SignInState endSignInState,
                                       Callbacks cb);
    // Sets processResult from a sign-in to `on` with the credential.
    engine::Routine LoginInternal(engine::online::Auth* on, engine::online::Credential credential);
    engine::Routine LinkInternal(engine::online::Credential credential);
    // Pulls the record of `userId` from `from`; the outcome lands in pullResult.
    engine::Routine Pull(engine::online::Database* from, std::string userId);
    engine::Routine ProviderStep(SignInState state, bool silent);
    void Fail(const Action& onFailure, SignInState stateAfter);

    void BindStore(std::unique_ptr<UserDatabase> store, bool withCloud);

    engine::online::Cloud* cloud = nullptr;
    engine::online::CloudApp* app = nullptr;
    engine::online::CloudApp* otherApp = nullptr;
    engine::online::Auth* auth = nullptr;
    engine::online::Auth* otherAuth = nullptr;
    engine::online::Database* database = nullptr;
    SignInState signInState = SignInState::UNKNOWN;
    std::unique_ptr<AccountManagerImpl> impl;
    std::unique_ptr<UserDatabase> userDatabase;
    bool initialised = false;
    SignInState otherSignInState = SignInState::UNKNOWN;
    DataConflictType dataConflictType = DataConflictType::NONE;
    ProcessResult processResult = ProcessResult::UNKNOWN;
    std::optional<PullResult> pullResult;
    // How the other account's read ended, for an ACCOUNT_ACCOUNT choice of that account.
    PullResult otherPullResult = PullResult::Failed;
    bool flowRunning = false;

    std::string leaderboardPath;
    std::unique_ptr<LeaderboardController> leaderboardController;
    std::unique_ptr<UserFriendDatabase> userFriendDatabase;
    std::unique_ptr<FacebookUserDatabase> facebookUserDatabase;
    engine::Multicast<std::string, std::string> OnUserScoreChanged;
    std::function<int64_t()> unixTimeSource;
};

}  // namespace Orvane::Accounts
