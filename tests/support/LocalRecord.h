#pragma once
// The player's record for tests that earn or spend coins without the start-up: an account
// manager whose store lives on the device only, as when the cloud services are not there.
#include <memory>

#include "services/accounts/AccountManager.h"
#include "services/accounts/FirebaseUserDatabase.h"
#include "services/accounts/UserData.h"

namespace testsupport {

inline Orvane::Accounts::AccountManager* BindLocalRecord() {
    using namespace Orvane::Accounts;
    AccountManager* accounts = AccountManager::Instance();
    if (!accounts) accounts = AccountManager::Create();
    accounts->InitLocalOnly(std::make_unique<FirebaseUserDatabase<UserData>>());
    return accounts;
}

}  // namespace testsupport
