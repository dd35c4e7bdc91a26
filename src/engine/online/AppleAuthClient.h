#pragma once
// The platform's "Sign in with Apple" client, as a phone provides it: the state of an Apple
// user id's credential, a quick login (the account already used on this device, shown
// without asking), and a full login that asks the player. Answers come only from Update,
// which the owner calls once a frame on the main thread; each call gets exactly one answer.
//
// `nonce` is the SHA-256 (lower-case hex) of a raw nonce the caller keeps: the identity
// token is issued for it, and the raw nonce goes with the token to the authentication.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine::online {

class AppleAuthClient {
public:
    enum class CredentialState { Revoked, Authorized, NotFound, Transferred };
    struct Error {
        std::string code;  // the error code's name ("Canceled", "Failed", ...)
        std::string description;
    };
    struct FullName {
        std::string givenName, familyName;
    };
    struct AppleIdCredential {
        std::string user;  // the Apple user id
        std::string identityToken;
        std::string authorizationCode;
        std::optional<FullName> fullName;  // only at the first login of an account
        std::string email;
    };
    // A login's answer: an Apple ID credential, or some other kind (a saved password).
    struct LoginCredential {
        std::optional<AppleIdCredential> appleId;
    };
    using OnError = std::function<void(const Error&)>;
    using OnCredential = std::function<void(const LoginCredential&)>;

    virtual ~AppleAuthClient() = default;
    virtual void GetCredentialState(const std::string& userId, std::function<void(CredentialState)> onState,
                                    OnError onError) = 0;
    virtual void QuickLogin(const std::string& nonce, OnCredential onCredential, OnError onError) = 0;
    virtual void LoginWithAppleId(bool fullName, bool email, const std::string& nonce,
                                  OnCredential onCredential, OnError onError) = 0;
    // Delivers the answers that are ready.
    virtual void Update() = 0;
};

}  // namespace engine::online
