#pragma once
// The phone build's sign-in step: Facebook as the base does it, and Google (over the local
// Google-style provider): silent first when asked, then the interactive sign-in.
#include <memory>

#include "services/accounts/AccountManagerImpl.h"

namespace Orvane::Accounts {

class AccountManagerAndroidImpl : public AccountManagerImpl {
public:
    void Init(AccountManager* am) override;
    engine::Routine LoginGoogle(bool silent) override;
    void Logout(SignInState state) override;

    engine::online::LocalSignInProvider* GoogleProvider() const { return google.get(); }

private:
    std::unique_ptr<engine::online::LocalSignInProvider> google;
};

}  // namespace Orvane::Accounts
