#pragma once
// The iPhone build's sign-in step: Facebook as the base does it, and Sign in with Apple over
// the platform's Apple client (AppleAuthClient; on this desktop the scripted one, since the
// platform's does not exist here).
//
// LoginApple(silent): a silent sign-in first checks the stored Apple user id
// ("apple_user_id"): still authorised while the cloud has a user, the earlier sign-in is
// reused (SUCCESS without a credential). Otherwise a quick login (silent) or the full login
// runs with a fresh nonce: the client gets its SHA-256, the credential the raw nonce. A
// revoked, unknown or transferred credential, an error and a credential that is not an
// Apple ID all end FAILURE. The Apple user's full name, given at the first login only, is
// kept under "apple_display_name" as the cached display name of APPLE.
#include <memory>
#include <string>

#include "engine/online/AppleAuthClient.h"
#include "services/accounts/AccountManagerImpl.h"

namespace Orvane::Accounts {

class AccountManagerIosImpl : public AccountManagerImpl {
public:
    static constexpr const char* AppleProviderName = "apple.com";
    static constexpr const char* AppleDisplayNameKey = "apple_display_name";
    static constexpr const char* AppleUserIdKey = "apple_user_id";

    // The client to use instead of the scripted one made at Init.
    explicit AccountManagerIosImpl(std::unique_ptr<engine::online::AppleAuthClient> client = nullptr);
    ~AccountManagerIosImpl() override;

    void Init(AccountManager* am) override;
    void Update() override;
    engine::Routine LoginApple(bool silent) override;
    std::string GetCachedDisplayName(SignInState state) const override;
    void SetCachedDisplayName(SignInState state, const std::string& name) override;

    // `length` characters of 0-9, A-Z without W, a-z, "-", "." and "_", from the secure random
    // source; throws std::invalid_argument for a length of 0 or less, std::runtime_error when
    // the source fails.
    static std::string GenerateRandomString(int length);
    // SHA-256 of the raw nonce's bytes, lower-case hex (64 characters).
    static std::string GenerateSHA256NonceFromRawNonce(const std::string& rawNonce);
    static engine::online::Credential CreateAppleCredential(const std::string& appleUserId,
                                                            const std::string& identityToken,
                                                            const std::string& rawNonce,
                                                            const std::string& authorizationCode);

    engine::online::AppleAuthClient* GetAppleAuthManager() const { return appleAuthManager.get(); }

private:
    engine::Routine CheckCredentialStatusForUserId(std::string appleUserId);
    engine::Routine AttemptQuickLogin(std::string rawNonce, std::string nonce);
    engine::Routine SignInWithApple(std::string rawNonce, std::string nonce);
    engine::Routine AppleLogin(bool quick, std::string rawNonce, std::string nonce);
    void TakeCredential(const engine::online::AppleAuthClient::AppleIdCredential& c,
                        const std::string& rawNonce);

    std::unique_ptr<engine::online::AppleAuthClient> appleAuthManager;
};

}  // namespace Orvane::Accounts
