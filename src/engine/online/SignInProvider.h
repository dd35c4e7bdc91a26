#pragma once
// A sign-in provider: gets the player's account at an outside identity service (a social or
// platform account) and the credential that proves it to Auth.
//
//  - SignIn(silent = true): the account the provider remembers as signed in, without showing
//    anything; faulted when there is none.
//  - SignIn(silent = false): asks the player (the provider's own screen).
//  Either ends completed with the account and its credential, cancelled when the player backs
//  out, or faulted with what failed.
//  - SignOut: the provider forgets its signed-in account.
//  - FriendIdentities: the identities, at the provider, of the player's friends.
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
    virtual Task<ProviderSignIn> SignIn(bool silent) = 0;
    virtual void SignOut() = 0;
    virtual Task<std::vector<std::string>> FriendIdentities() = 0;
};

}  // namespace engine::online
