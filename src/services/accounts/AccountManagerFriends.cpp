// The account manager's friend operations: the friend list, the merge of one source's
// friends into it, and the sync of Facebook friends after a Facebook sign-in.
#include <algorithm>

#include "services/accounts/AccountManager.h"
#include "services/accounts/AccountManagerImpl.h"
#include "services/friends/FacebookUserDatabase.h"
#include "services/friends/UserFriendDatabase.h"

namespace Orvane::Accounts {

using ErrorCode = AccountRequest::ErrorCode;

AccountRequest::Ptr AccountManager::GetFriendList(AccountRequest::Ptr request) {
    if (!request) request = AccountRequest::Create(true);
    if (allowFriends && userFriendDatabase)
        userFriendDatabase->GetFriendList(request);
    else
        request->SetDone(ErrorCode::FAILURE);
    return request;
}

engine::Routine AccountManager::SyncFacebookFriends() {
    engine::Ref<AccountManager> self(this);
    if (!allowFriends || !impl || !facebookUserDatabase) co_return;
    AccountRequest::Ptr request = GetFriendList();
    while (!request->IsDone()) co_await engine::NextFrame();
    AccountRequest::FriendList list = request->GetUserFriendList();
    if (!self || request->HasError() || !list) co_return;

    auto answer = std::make_shared<std::optional<ProcessResult>>();
    // Made before the wait: a callback built inside the awaited expression would be a
    // temporary of it, which this compiler's coroutines destroy twice.
    std::function<void(ProcessResult)> onAnswer = [answer](ProcessResult r) { *answer = r; };
    engine::Routine query = impl->GetFacebookFriends(onAnswer);
    co_await std::move(query);
    if (!self || *answer != ProcessResult::SUCCESS) co_return;

    auto found = std::make_shared<std::optional<std::vector<std::string>>>();
    facebookUserDatabase->PullUserIdList(impl->GetFacebookFriendIds(),
                                         [found](std::vector<std::string> ids) { *found = std::move(ids); });
    while (!found->has_value()) co_await engine::NextFrame();
    if (!self) co_return;
    SyncFriendList(*list, std::move(*found), UserFriendData::FACEBOOK_MASK);
}

void AccountManager::SyncFriendList(std::vector<UserFriendData>& friends,
                                    std::optional<std::vector<std::string>> friendIds, int mask) {
    if (!friendIds || !userFriendDatabase) return;
    // One record per friend, and never the player: a source naming one twice adds nothing.
    std::vector<std::string> ids;
    const std::string self = GetUserId();
    for (auto& id : *friendIds)
        if (!id.empty() && id != self && std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);

    std::vector<int> updateList, removeList;
    for (size_t i = 0; i < friends.size(); i++) {
        UserFriendData& f = friends[i];
        auto it = std::find(ids.begin(), ids.end(), f.userId);
        if (it != ids.end()) {
            ids.erase(it);
            if ((f.providerMask & mask) == 0) {
                f.providerMask |= mask;
                updateList.push_back(int(i));
            }
        } else if ((f.providerMask & mask) != 0) {
            f.providerMask &= ~mask;
            (f.providerMask != 0 ? updateList : removeList).push_back(int(i));
        }
    }
    for (auto& id : ids) {
        updateList.push_back(int(friends.size()));
        friends.push_back(UserFriendData{id, mask});
    }
    userFriendDatabase->SyncFriendList(friends, updateList, removeList);
    for (auto it = removeList.rbegin(); it != removeList.rend(); ++it) friends.erase(friends.begin() + *it);
}

}  // namespace Orvane::Accounts
