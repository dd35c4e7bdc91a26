#pragma once
// What a sign-in provider hands to Auth: proof that the player holds an identity of that
// provider. The token is a secret: it is kept in memory and in the local cloud database
// only, never logged or shown.
#include <string>

namespace engine::online {

namespace Providers {
inline constexpr const char* kFacebook = "facebook";
inline constexpr const char* kGoogle = "google";
inline constexpr const char* kApple = "apple.com";
}  // namespace Providers

struct Credential {
    std::string provider;  // Providers::kFacebook, ...
    std::string identity;  // the player's id at that provider
    std::string token;     // the provider's proof, checked by the authentication service
    // The provider's profile, taken by a user made from this credential.
    std::string displayName;
    std::string photoUrl;
    // What an OAuth-style provider (Apple) adds: the raw nonce its token was issued for and
    // its authorisation code. The embedded Auth checks the token alone.
    std::string rawNonce;
    std::string accessToken;

    bool IsSet() const { return !provider.empty() && !identity.empty(); }
};

}  // namespace engine::online
