#include "services/accounts/AccountManagerImpl.h"

#include "shell/orvane/OfflineData.h"

namespace Orvane::Accounts {

namespace {
std::string Key(const char* prefix, AccountManager::SignInState state) {
    return prefix + std::to_string(static_cast<int>(state));
}
}  // namespace

std::string AccountManagerImpl::GetCachedDisplayName(SignInState state) const {
    return OfflineData::GetString(Key("cached_name_", state));
}

void AccountManagerImpl::SetCachedDisplayName(SignInState state, const std::string& name) {
    OfflineData::SetString(Key("cached_name_", state), name);
}

std::string AccountManagerImpl::GetCachedPhotoUrl(SignInState state) const {
    return OfflineData::GetString(Key("cached_photo_", state));
}

void AccountManagerImpl::SetCachedPhotoUrl(SignInState state, const std::string& url) {
    OfflineData::SetString(Key("cached_photo_", state), url);
}

}  // namespace Orvane::Accounts
