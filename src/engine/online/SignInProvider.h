#pragma once
// A sign-in provider: gets the player's account at an outside identity service (a social or
// platform account) and the credential that proves it to Auth.
//
//  - SignIn(silent = true): the account the provider remembers as signed in, without showing
//    anything; faulted when there is none.
//  - SignIn(silent = false): asks the player (the provider's own screen).
//  `permissions` are the read permissions asked for (a social provider's "public_profile",
//  "email", "user_friends"); none asked means the provider's defaults.
//  Either ends completed with the account and its credential, cancelled when the player backs
//  out, or faulted with what failed.
//  - SignOut: the provider forgets its signed-in account.
//  - FriendIdentities(limit): the identities, at the provider, of the signed-in player's
//    friends, the first `limit`; faulted when the sign-in asked for permissions without
//    "user_friends".
// Main thread only; answers arrive there (Task).
#include <string>
#include <vector>

#include "engine/online/Credential.h"
#include "engine/online/ProviderAccount.h"
#include "engine/online/Task.h"

namespace engine::online {

struct ProviderSignIn {
    ProviderAccount account;
    Credential credential;
};

class SignInProvider {
public:
    virtual ~SignInProvider() = default;
    // Providers::kFacebook, ...
    virtual const std::string& provider() const = 0;
    virtual Task<ProviderSignIn> SignIn(bool silent, std::vector<std::string> permissions = {}) = 0;
    virtual void SignOut() = 0;
    virtual Task<std::vector<std::string>> FriendIdentities(int limit) = 0;
};

}  // namespace engine::online
