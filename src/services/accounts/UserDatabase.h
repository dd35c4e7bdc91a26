#pragma once
// The store the account manager holds for the player's record: the device copy (the
// preferences string "user_data" and its owner "user_data_id"), the account's copy in the
// cloud database under `path` + "/" + user id, and the copy pulled at the last sign-in.
//
// A pull tells three outcomes apart: the account's record was found, the account has none,
// or the read failed. Only "absent" may lead to a new record being written for the
// account: after a failed read nothing is known of what the cloud holds.
#include <functional>
#include <string>

#include "services/accounts/FirebaseUserData.h"

namespace engine::online {
class Database;
}

namespace Orvane::Accounts {

class AccountManager;

enum class PullResult { Found, Absent, Failed };

class UserDatabase {
public:
    using DatabaseSource = std::function<engine::online::Database*()>;

    virtual ~UserDatabase() = default;

    // The account manager supplies the database the pushes go to (none: device only).
    virtual void Init(AccountManager* accountManager, const std::string& path);
    // As Init, with the database given directly (tools, tests).
    void Init(DatabaseSource source, const std::string& path);

    virtual void MarkUserDataChanged() = 0;
    template <class T>
    T* GetData() {
        return dynamic_cast<T*>(LocalRecord());
    }
    template <class T>
    T* GetRemoteData() {
        return dynamic_cast<T*>(RemoteRecord());
    }
    virtual bool HasAnonymousData() const = 0;
    virtual void ClearRemoteData() = 0;
    virtual bool HasRemoteData() const = 0;
    virtual void MergeRemoteData(const std::string& userId) = 0;
    virtual void NewRemoteData(const std::string& userId) = 0;
    virtual void ForceLocalData(const std::string& userId) = 0;
    virtual void ForceRemoteData(const std::string& userId) = 0;
    // Reads the account's record once; onFinished hears how the read ended.
    virtual void PullData(engine::online::Database& database, const std::string& userId,
                          std::function<void(PullResult)> onFinished) = 0;
    // The owner of the device copy; empty for guest data.
    virtual const std::string& SaveUid() const = 0;

    const std::string& GetPath() const { return path; }
    // Whether a user id may form a database path (letters, digits, '-' and '_').
    static bool IsSafeUserId(const std::string& userId);

protected:
    virtual FirebaseUserData* LocalRecord() = 0;
    virtual FirebaseUserData* RemoteRecord() = 0;
    virtual void LoadLocal() = 0;
    engine::online::Database* CurrentDatabase() const { return source ? source() : nullptr; }

    AccountManager* accountManager = nullptr;
    std::string path = "users";
    DatabaseSource source;
};

}  // namespace Orvane::Accounts
