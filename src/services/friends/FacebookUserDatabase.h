#pragma once
// The map from Facebook user ids to the game's user ids in the cloud database: the value at
// path + "/" + Facebook id is the user id of the account holding that Facebook identity, as
// a string. Each player writes only their own entry (the database's rules check that the
// signed-in account holds the identity). An empty Facebook id or own user id never reaches
// the database.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Routine.h"

namespace Orvane::Accounts {

class AccountManager;

class FacebookUserDatabase {
public:
    static constexpr int MAX_CONCURRENCY = 4;

    virtual ~FacebookUserDatabase() = default;
    virtual void Init(AccountManager* accountManager, std::string path);

    // Maps the Facebook id to the signed-in user id; not awaited.
    void PushUserId(const std::string& facebookUserId);
    // onSuccess with the user id, or "" when the id is not mapped.
    void PullUserId(const std::string& facebookUserId, std::function<void(const std::string&)> onSuccess,
                    std::function<void()> onFailure);
    // The user ids found, in the order the look-ups ended; at most MAX_CONCURRENCY in flight.
    void PullUserIdList(std::vector<std::string> facebookUserIdList,
                        std::function<void(std::vector<std::string>)> onFinished);

    const std::string& GetPath() const { return path; }

private:
    engine::Routine PullList(std::vector<std::string> ids,
                             std::function<void(std::vector<std::string>)> onFinished);

    AccountManager* accountManager = nullptr;
    std::string path = "facebook-users";
};

}  // namespace Orvane::Accounts
