#pragma once
// An account of a local sign-in provider (the stand-in for a social or platform account on
// this device): what the sign-in dialog lists.
#include <string>

namespace engine::online {

struct ProviderAccount {
    std::string provider;  // Providers::kFacebook, ...
    std::string identity;  // the account's id at the provider
    std::string displayName;
    std::string photoUrl;
};

}  // namespace engine::online
