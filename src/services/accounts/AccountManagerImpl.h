#pragma once
// The platform's sign-in step behind the account manager: gets a provider credential that
// the cloud's authentication takes. This base does Facebook sign-in (over the local
// Facebook-style provider) and ends every other kind with FAILURE after one frame;
// AccountManagerAndroidImpl adds Google, AccountManagerIosImpl adds Apple. The Facebook
// sign-in asks for "public_profile" and "email", and "user_friends" when the account manager
// allows friends; GetFacebookFriends asks for the first FACEBOOK_FRIEND_LIMIT friends. It also remembers the
// display name and photo address last seen per account kind (preferences "cached_name_" / "cached_photo_" +
// the kind's number), for a cloud user that has none.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/online/Credential.h"
#include "engine/online/LocalSignInProvider.h"
#include "services/accounts/AccountManager.h"

namespace Orvane::Accounts {

class AccountManagerImpl {
public:
    using SignInState = AccountManager::SignInState;
    using ProcessResult = AccountManager::ProcessResult;
    static constexpr int FACEBOOK_FRIEND_LIMIT = 50;

    AccountManagerImpl();
    virtual ~AccountManagerImpl();
    virtual void Init(AccountManager* am);
    // Called by the manager each frame.
    virtual void Update() {}

    // Each, run to its end, leaves processResult at SUCCESS (with credential) or FAILURE.
    virtual engine::Routine LoginFacebook();
    virtual engine::Routine LoginGoogle(bool silent);
    virtual engine::Routine LoginGooglePlay();
    virtual engine::Routine LoginApple(bool silent);
    virtual void Logout(SignInState state);

    virtual std::string GetCachedDisplayName(SignInState state) const;
    virtual void SetCachedDisplayName(SignInState state, const std::string& name);
    std::string GetCachedPhotoUrl(SignInState state) const;
    void SetCachedPhotoUrl(SignInState state, const std::string& url);

    ProcessResult GetProcessResult() const { return processResult; }
    const std::optional<engine::online::Credential>& GetCredential() const { return credential; }
    const std::string& GetFacebookUserId() const { return facebookUserId; }
    const std::vector<std::string>& GetFacebookFriendIds() const { return facebookFriendIds; }
    // The signed-in Facebook user's friends (their Facebook ids) into GetFacebookFriendIds;
    // `callback` is called once, with SUCCESS or FAILURE.
    engine::Routine GetFacebookFriends(std::function<void(ProcessResult)> callback);
    // The providers, once Init has run (tests script them).
    engine::online::LocalSignInProvider* FacebookProvider() const { return facebook.get(); }

    ProcessResult processResult = ProcessResult::UNKNOWN;
    std::optional<engine::online::Credential> credential;

protected:
    // Runs a provider's sign-in to its end; SUCCESS with its credential, else FAILURE with
    // the log line `what` + " was canceled." or `what` + " encountered an error: " + why.
    engine::Routine ProviderSignIn(engine::online::SignInProvider& provider, bool silent, std::string what,
                                   std::vector<std::string> permissions = {});
    engine::Routine Unsupported();

    AccountManager* accountManager = nullptr;
    std::unique_ptr<engine::online::LocalSignInProvider> facebook;
    std::string facebookUserId;
    std::vector<std::string> facebookFriendIds;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Orvane::Accounts
