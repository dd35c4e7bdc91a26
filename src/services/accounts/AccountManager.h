#pragma once
// The player's identity for the whole run: which kind of account is in use (saved as the
// preferences integer "sign_in_state"), the cloud app it is signed in to, and the store
// of the player's record (UserDatabase). The flow reads and changes the record through
// GetUserData and follows each change with MarkUserDataChanged.
//
// Init checks whether the cloud services are on this device. Without them the state is
// UNKNOWN and the store is bound to no database: the record lives on the device only, and
// the game starts as it would offline.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "services/accounts/UserDatabase.h"
#include "shell/utilities/SingletonPersistent.h"

namespace engine::online {
class Auth;
class AuthUser;
class Cloud;
class CloudApp;
class Database;
}  // namespace engine::online

namespace Orvane::Accounts {

class AccountManagerImpl;

class AccountManager : public Orvane::Utilities::SingletonPersistent<AccountManager> {
    DG_COMPONENT("AccountManager")
public:
    enum class SignInState { UNKNOWN = 0, GUEST = 1, FACEBOOK = 2, GOOGLE_PLAY = 3, APPLE = 4, GOOGLE = 5 };
    enum class ProcessResult { UNKNOWN = 0, SUCCESS = 1, FAILURE = 2, FAILURE_CONFLICT = 3 };
    enum class DataConflictType { NONE = -1, LOCAL_REMOTE = 0, ACCOUNT_ACCOUNT = 1 };

    static constexpr const char* SignInStateSaveString = "sign_in_state";

    std::string databaseRootPath;
    std::string userDatabaseSubPath = "users";

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("databaseRootPath", databaseRootPath);
        v("userDatabaseSubPath", userDatabaseSubPath);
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

private:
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
};

}  // namespace Orvane::Accounts
