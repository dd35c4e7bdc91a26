#pragma once
// The signed-in player's friend list in the cloud database: one record per friend under
// path + "/" + own user id + "/" + friend's user id. A list read is kept for
// FRIEND_LIST_TIMEOUT seconds and handed out as the same shared list, which the Facebook
// friend sync changes in place; ResetFriendListCache (at sign-out) drops it, and so does a
// read for another user than the list's.
//
// Without a signed-in player nothing reaches the database: the list read ends FAILURE and
// writes and deletes call onFailure at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "services/accounts/AccountRequest.h"

namespace Orvane::Accounts {

class AccountManager;

class UserFriendDatabase {
public:
    static constexpr int64_t FRIEND_LIST_TIMEOUT = 1800;
    static constexpr int MAX_CONCURRENCY = 4;
    using Action = std::function<void()>;

    virtual ~UserFriendDatabase() = default;
    virtual void Init(AccountManager* accountManager, std::string path);

    // Result: the list (AccountRequest::GetUserFriendList), in the database's key order.
    void GetFriendList(AccountRequest::Ptr request);
    void UpdateFriend(const UserFriendData& data, Action onSuccess, Action onFailure);
    void RemoveFriend(const UserFriendData& data, Action onSuccess, Action onFailure);
    // Writes the records at updateList's positions, then deletes those at removeList's, at
    // most MAX_CONCURRENCY in flight; failures are logged and the rest goes on.
    void SyncFriendList(std::vector<UserFriendData> friends, std::vector<int> updateList,
                        std::vector<int> removeList);
    void ResetFriendListCache();
    bool HasFriendListCache() const { return friendListCache != nullptr; }
    // The record read from JSON with its user id set; nothing for empty or unreadable text.
    static std::optional<UserFriendData> CreateUserFriendData(const std::string& userId,
                                                              std::string_view json);

    const std::string& GetPath() const { return path; }

private:
    std::string FriendPath(const std::string& ownId, const std::string& friendId) const;
    void Write(const UserFriendData& data, bool remove, Action onSuccess, Action onFailure);
    // Each item: the record, and whether it is deleted.
    engine::Routine Sync(std::shared_ptr<std::vector<std::pair<UserFriendData, bool>>> items);
    void StartItem(const std::pair<UserFriendData, bool>& item, std::shared_ptr<size_t> finished);

    AccountManager* accountManager = nullptr;
    std::string path = "user-friends";
    AccountRequest::FriendList friendListCache;
    std::string friendListUserId;
    int64_t friendListRequestTime = 0;
    // Answers in flight check it: the store may be gone when they land.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

}  // namespace Orvane::Accounts
