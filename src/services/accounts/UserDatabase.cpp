/*
 * Sets up a store's path and database source before loading the device copy, and checks which user
 * ids may form a path.
 */
#include "services/accounts/UserDatabase.h"

#include "services/accounts/AccountManager.h"

namespace Orvane::Accounts {

void UserDatabase::Init(AccountManager* am, const std::string& p) {
    accountManager = am;
    path = p;
    // Asked anew at each call, so a database the manager gets later is used; the manager must
    // outlive those calls.
    source = [am]() -> engine::online::Database* { return am ? am->GetFirebaseDatabase() : nullptr; };
    LoadLocal();
}

void UserDatabase::Init(DatabaseSource s, const std::string& p) {
    accountManager = nullptr;
    path = p;
    source = std::move(s);
    LoadLocal();
}

bool UserDatabase::IsSafeUserId(const std::string& userId) {
    if (userId.empty() || userId.size() > 128) return false;
    // One bad character refuses the whole id: in "a/b" the slash would lead to a deeper path.
    for (unsigned char c : userId)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_'))
            return false;
    return true;
}

}  // namespace Orvane::Accounts
