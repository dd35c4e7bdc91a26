/*
 * Adds Google sign-in to the shared platform step, through a provider made in Init only when the
 * manager has a cloud. LoginGoogle leaves its outcome in the base's processResult and credential.
 */
#include "services/accounts/AccountManagerAndroidImpl.h"

#include "engine/online/Cloud.h"

namespace Orvane::Accounts {

using namespace engine::online;

void AccountManagerAndroidImpl::Init(AccountManager* am) {
    AccountManagerImpl::Init(am);
    if (am && am->GetCloud())
        google = std::make_unique<LocalSignInProvider>(am->GetCloud()->file(), Providers::kGoogle);
}

engine::Routine AccountManagerAndroidImpl::LoginGoogle(bool silent) {
    if (!google) return Unsupported();
    // Values come in as parameters, since captures would die with the temporary lambda while the
    // routine is suspended.
    return [](AccountManagerAndroidImpl* self, bool silent, std::weak_ptr<bool> guard) -> engine::Routine {
        if (silent) {
            co_await self->ProviderSignIn(*self->google, true, "GoogleSignInSilently");
            // The guard goes first: self may be gone after the wait.
            if (guard.expired() || self->processResult == ProcessResult::SUCCESS) co_return;
        }
        // Not silent, or no remembered account: the player is asked.
        co_await self->ProviderSignIn(*self->google, false, "GoogleSignIn");
    }(this, silent, alive);
}

void AccountManagerAndroidImpl::Logout(SignInState state) {
    AccountManagerImpl::Logout(state);
    if (state == SignInState::GOOGLE && google) google->SignOut();
}

}  // namespace Orvane::Accounts
