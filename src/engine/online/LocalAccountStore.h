#pragma once
// The embedded authentication's tables in the local cloud file:
//   accounts           the users (uid, display name, photo address)
//   identities         which user holds each provider identity
//   sessions           the default app's signed-in user and token, kept across runs
//   provider_accounts  the local sign-in providers' own accounts, with the token each
//                      last issued (checked when a credential is used)
//   provider_friends   who is friends with whom among a provider's accounts (both ways)
// Sessions of the other apps live in memory only. Tokens never leave this class but to the
// caller that asked for one. Worker thread only (LocalCloudFile).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/online/AuthUser.h"
#include "engine/online/ProviderAccount.h"

struct sqlite3;

namespace engine::online {

class SqlStatement;

class LocalAccountStore {
public:
    static constexpr const char* kDefaultApp = "[DEFAULT]";

    explicit LocalAccountStore(sqlite3* db);
    ~LocalAccountStore();
    bool Ready() const { return ready_; }

    // Users and identities. Empty / nothing when not found; `failed` tells a failure apart.
    std::string UserOfIdentity(const std::string& provider, const std::string& identity, bool& failed);
    std::optional<AuthUser> LoadUser(const std::string& uid, bool& failed);
    bool CreateUser(const std::string& uid, const std::string& displayName, const std::string& photoUrl);
    bool UpdateProfile(const std::string& uid, const std::string& displayName, const std::string& photoUrl);
    bool AddIdentity(const std::string& provider, const std::string& identity, const std::string& uid);
    bool HoldsIdentity(const std::string& uid, const std::string& provider, const std::string& identity);

    // Sessions: a new token for the app's user (the app's earlier session ends); only the
    // default app's is written down. Empty when none could be made.
    std::string OpenSession(const std::string& app, const std::string& uid);
    // Ends the app's session when it is still the one of that token.
    void CloseSession(const std::string& app, const std::string& token);
    // The user a token acts for; empty for none.
    std::string UserOfToken(const std::string& token) const;
    // The default app's session of an earlier run.
    std::optional<AuthSession> SavedDefaultSession();

    // Local provider accounts.
    std::vector<ProviderAccount> ProviderAccounts(const std::string& provider);
    std::optional<ProviderAccount> FindProviderAccount(const std::string& provider,
                                                       const std::string& identity);
    bool CreateProviderAccount(const ProviderAccount& account);
    // A new token for the account, replacing the one it had; empty on failure.
    std::string IssueProviderToken(const std::string& provider, const std::string& identity);
    bool ProviderTokenMatches(const std::string& provider, const std::string& identity,
                              const std::string& token);
    // The account a provider remembers as signed in (silent sign-in), or none.
    bool Remember(const std::string& provider, const std::string& identity);
    std::optional<ProviderAccount> Remembered(const std::string& provider);
    // The account's friends at the provider, in the order the accounts were made, at most `limit`.
    std::vector<std::string> ProviderFriends(const std::string& provider, const std::string& identity,
                                             int limit, bool& failed);
    // Makes the two accounts friends (both ways), or no longer friends.
    bool SetProviderFriend(const std::string& provider, const std::string& identity,
                           const std::string& friendIdentity, bool friends);

    bool Begin();
    bool End(bool ok);

private:
    bool ready_ = false;
    std::map<std::string, std::pair<std::string, std::string>> sessions_;  // app -> (uid, token)
    std::unique_ptr<SqlStatement> userOfIdentity_, loadUser_, userProviders_, createUser_, updateProfile_,
        addIdentity_, holds_, saveSession_, deleteSession_, loadSession_, listProvider_, findProvider_,
        createProvider_, setProviderToken_, providerToken_, forget_, remember_, remembered_, begin_, commit_,
        rollback_, listFriends_, addFriend_, removeFriend_;
};

}  // namespace engine::online
