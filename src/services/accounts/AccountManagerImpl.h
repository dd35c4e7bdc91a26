#pragma once
// The platform's sign-in step behind the account manager: gets a provider credential for
// Facebook, Google, Google Play or Apple and remembers the display name and photo address
// last seen per account kind (preferences "cached_name_" / "cached_photo_" + the kind's
// number), for players whose cloud user has none.
#include <optional>
#include <string>

#include "engine/core/Routine.h"
#include "engine/online/Credential.h"
#include "services/accounts/AccountManager.h"

namespace Orvane::Accounts {

class AccountManagerImpl {
public:
    using SignInState = AccountManager::SignInState;
    using ProcessResult = AccountManager::ProcessResult;

    virtual ~AccountManagerImpl() = default;
    virtual void Init(AccountManager* am) { accountManager = am; }
    // Called by the manager each frame.
    virtual void Update() {}

    // Each ends with processResult set, and credential filled on SUCCESS.
    virtual engine::Routine LoginFacebook() = 0;
    virtual engine::Routine LoginGoogle(bool silent) = 0;
    virtual engine::Routine LoginGooglePlay() = 0;
    virtual engine::Routine LoginApple(bool silent) = 0;
    virtual void Logout(SignInState state) = 0;

    std::string GetCachedDisplayName(SignInState state) const;
    void SetCachedDisplayName(SignInState state, const std::string& name);
    std::string GetCachedPhotoUrl(SignInState state) const;
    void SetCachedPhotoUrl(SignInState state, const std::string& url);

    ProcessResult processResult = ProcessResult::UNKNOWN;
    std::optional<engine::online::Credential> credential;

protected:
    AccountManager* accountManager = nullptr;
};

}  // namespace Orvane::Accounts
