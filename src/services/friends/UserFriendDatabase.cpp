/*
 * Reads, caches and changes the signed-in player's friend records in the cloud database. A list
 * read is answered from the cache while it is fresh and belongs to the current player, and
 * otherwise from the database, which refills the cache. Updates and removals share one write path,
 * and a bulk sync queues such writes in a routine on the account manager. Init must supply the
 * account manager before anything can reach the database.
 */
#include "services/friends/UserFriendDatabase.h"

#include "engine/online/Database.h"
#include "services/accounts/AccountManager.h"
#include "services/accounts/DatabaseAnswer.h"
#include "shell/orvane/Logger.h"

namespace Orvane::Accounts {

using engine::online::DataSnapshot;
using engine::online::Done;
using engine::online::Task;
using ErrorCode = AccountRequest::ErrorCode;

namespace {
void Call(const UserFriendDatabase::Action& a) {
    if (a) a();
}
}  // namespace

void UserFriendDatabase::Init(AccountManager* am, std::string p) {
    accountManager = am;
    path = std::move(p);
    // A list read under the former path or manager must not be served for the new one.
    ResetFriendListCache();
}

void UserFriendDatabase::ResetFriendListCache() {
    friendListCache.reset();
    friendListUserId.clear();
    friendListRequestTime = 0;
}

std::optional<UserFriendData> UserFriendDatabase::CreateUserFriendData(const std::string& userId,
                                                                       std::string_view json) {
    // Empty text is passed over silently, while unreadable text is logged. Either way the caller
    // leaves out that one record and keeps the rest of the list.
    if (json.empty()) return std::nullopt;
    auto data = UserFriendData::Deserialize(json);
    if (!data) {
        Logger::Error("a friend record that is not readable is skipped (" + userId + ")");
        return std::nullopt;
    }
    data->userId = userId;
    return data;
}

std::string UserFriendDatabase::FriendPath(const std::string& ownId, const std::string& friendId) const {
    return path + "/" + ownId + "/" + friendId;
}

void UserFriendDatabase::GetFriendList(AccountRequest::Ptr request) {
    const std::string uid = accountManager ? accountManager->GetUserId() : std::string();
    engine::online::Database* db = accountManager ? accountManager->GetFirebaseDatabase() : nullptr;
    if (uid.empty() || !db) return request->SetDone(ErrorCode::FAILURE);
    const int64_t now = accountManager->GetCurrentTime();
    // All three conditions must hold. A list stored at time 1000 is served up to 2799; at 2800 the
    // difference is 1800, no longer below the limit, and the database is read again.
    if (friendListCache && friendListUserId == uid && now - friendListRequestTime < FRIEND_LIST_TIMEOUT) {
        request->SetResult(friendListCache);
        return request->SetDone(ErrorCode::SUCCESS);
    }
    // The weak pointer expires together with this object, which lets the continuation tell whether
    // `this` may still be used.
    std::weak_ptr<bool> guard = alive;
    db->GetValue(path + "/" + uid).ContinueWith([this, guard, request, uid](const Task<DataSnapshot>& t) {
        if (LogIfNotCompleted(t)) return request->SetDone(ErrorCode::FAILURE);
        auto list = std::make_shared<std::vector<UserFriendData>>();
        for (const DataSnapshot& child : t.Result().Children())
            if (auto data = CreateUserFriendData(child.Key(), child.GetRawJsonValue()))
                list->push_back(std::move(*data));
        // Only the cache needs the object. CreateUserFriendData is static and the request is held
        // by the continuation, so the request gets its list even when the store is gone.
        if (!guard.expired()) {
            friendListCache = list;
            // The id captured when the read began, not the current one: if the player has changed
            // meanwhile, the list is stored under its real owner and the check in GetFriendList
            // does not match it for the new player.
            friendListUserId = uid;
            // The age counts from the arrival of the answer, not from the start of the read.
            friendListRequestTime = accountManager->GetCurrentTime();
        }
        request->SetResult(list);
        request->SetDone(ErrorCode::SUCCESS);
    });
}

// The shared path of updates and removals. One of the two callbacks runs once the write has ended,
// or onFailure runs inside the call when there is no player, friend id or database. The cached
// list is not changed here.
void UserFriendDatabase::Write(const UserFriendData& data, bool remove, Action onSuccess, Action onFailure) {
    const std::string uid = accountManager ? accountManager->GetUserId() : std::string();
    engine::online::Database* db = accountManager ? accountManager->GetFirebaseDatabase() : nullptr;
    if (uid.empty() || data.userId.empty() || !db) return Call(onFailure);
    Task<Done> t = remove
                       ? db->RemoveValue(FriendPath(uid, data.userId))
                       : db->SetRawJsonValue(FriendPath(uid, data.userId), UserFriendData::Serialize(data));
    t.ContinueWith([onSuccess, onFailure](const Task<Done>& done) {
        Call(LogIfNotCompleted(done) ? onFailure : onSuccess);
    });
}

void UserFriendDatabase::UpdateFriend(const UserFriendData& data, Action onSuccess, Action onFailure) {
    Write(data, false, std::move(onSuccess), std::move(onFailure));
}

void UserFriendDatabase::RemoveFriend(const UserFriendData& data, Action onSuccess, Action onFailure) {
    Write(data, true, std::move(onSuccess), std::move(onFailure));
}

void UserFriendDatabase::SyncFriendList(std::vector<UserFriendData> friends, std::vector<int> updateList,
                                        std::vector<int> removeList) {
    if (!accountManager) return;
    // The work items in order: the writes, then the deletions.
    auto items = std::make_shared<std::vector<std::pair<UserFriendData, bool>>>();
    // Positions outside the list are skipped, and records are copied, so the routine does not
    // depend on the caller's vectors. With three friends, updateList {0, 5} and removeList {2}
    // give two items: write record 0, delete record 2.
    for (int i : updateList)
        if (i >= 0 && size_t(i) < friends.size()) items->emplace_back(friends[size_t(i)], false);
    for (int i : removeList)
        if (i >= 0 && size_t(i) < friends.size()) items->emplace_back(friends[size_t(i)], true);
    if (!items->empty()) accountManager->StartRoutine(Sync(std::move(items)));
}

engine::Routine UserFriendDatabase::Sync(
    std::shared_ptr<std::vector<std::pair<UserFriendData, bool>>> items) {
    auto finished = std::make_shared<size_t>(0);
    size_t started = 0;
    while (*finished < items->size()) {
        // One item starts per frame while fewer than four are unanswered. The order is that of
        // starting: a deletion may begin while earlier writes are still in flight.
        if (started < items->size() && started - *finished < size_t(MAX_CONCURRENCY))
            StartItem((*items)[started++], finished);
        co_await engine::NextFrame();
    }
}

void UserFriendDatabase::StartItem(const std::pair<UserFriendData, bool>& item,
                                   std::shared_ptr<size_t> finished) {
    // Used for success and failure alike, so a failed item still advances the counter and cannot
    // stall Sync.
    auto done = [finished] { ++*finished; };
    Write(item.first, item.second, done, done);
}

}  // namespace Orvane::Accounts
