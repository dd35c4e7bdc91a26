/*
 * Serves leaderboard reads and writes, each reporting through the account request it is given. Top
 * scores, single scores and writes are one database call whose continuation ends the request.
 * Friend scores run as a routine on the account manager that issues single reads under child
 * requests and merges their entries. Single reads fill a cache keyed by board path and user id,
 * and the caller chooses whether it may answer.
 */
#include "services/leaderboards/LeaderboardController.h"

#include <algorithm>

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

// Relies on the operator< of LeaderboardUserScore placing the better entry first.
void SortBestFirst(std::vector<LeaderboardUserScore>& list) { std::sort(list.begin(), list.end()); }

}  // namespace

LeaderboardController::LeaderboardController(AccountManager* am) : accountManager(am) {}

// On null the request has already been ended with FAILURE, so callers just return and must not end
// it again.
engine::online::Database* LeaderboardController::Database(const AccountRequest::Ptr& request) const {
    engine::online::Database* db = accountManager ? accountManager->GetFirebaseDatabase() : nullptr;
    if (!db) {
        Logger::Error("Database error :no cloud database");
        request->SetDone(ErrorCode::FAILURE);
    }
    return db;
}

// Empty text gives nothing silently and unreadable text is logged, so one bad entry costs a board
// only that entry.
std::optional<LeaderboardUserScore> LeaderboardController::CreateLeaderboardUserScore(
    const std::string& userId, std::string_view json) {
    if (json.empty()) return std::nullopt;
    auto entry = LeaderboardUserScore::Deserialize(json);
    if (!entry) {
        Logger::Error("a leaderboard entry that is not readable is skipped (" + userId + ")");
        return std::nullopt;
    }
    entry->userId = userId;
    return entry;
}

LeaderboardUserScore LeaderboardController::CreateLeaderboardUserScore(const std::string& userId, int score,
                                                                       const std::string& userName,
                                                                       const std::string& photoUrl,
                                                                       int64_t timestamp) {
    LeaderboardUserScore entry;
    entry.userId = userId;
    entry.score = score;
    entry.userName = userName;
    entry.photoUrl = photoUrl;
    entry.timestamp = timestamp;
    return entry;
}

void LeaderboardController::GetTopScores(const std::string& path, int total, AccountRequest::Ptr request) {
    engine::online::Database* db = Database(request);
    if (!db) return;
    // The continuation holds the request and uses only static helpers, so it does not need the
    // controller to be alive.
    db->GetOrderedChildren(path, "s", total).ContinueWith([request](const Task<DataSnapshot>& t) {
        if (LogIfNotCompleted(t)) return request->SetDone(ErrorCode::FAILURE);
        std::vector<LeaderboardUserScore> list;
        for (const DataSnapshot& child : t.Result().Children())
            if (auto entry = CreateLeaderboardUserScore(child.Key(), child.GetRawJsonValue()))
                list.push_back(std::move(*entry));
        // The query decides which entries come back; this sort decides the order in which they are
        // handed out.
        SortBestFirst(list);
        request->SetResult(std::move(list));
        request->SetDone(ErrorCode::SUCCESS);
    });
}

void LeaderboardController::GetUserScore(const std::string& path, const std::string& userId,
                                         AccountRequest::Ptr request, bool useCache) {
    const int64_t now = accountManager->GetCurrentTime();
    const auto key = std::make_pair(path, userId);
    if (useCache) {
        auto it = userScoreCache->find(key);
        // An answer asked for at time 1000 is reused up to 1299; at 1300 the difference reaches
        // 300 and the database is read again.
        if (it != userScoreCache->end() && now - it->second.requestTime < USER_SCORE_TIMEOUT) {
            // A cached record without data means that the user had no entry. That is an answer
            // too: it ends in SUCCESS with an empty result and saves a repeated read.
            if (it->second.data)
                request->SetResult(*it->second.data);
            else
                request->SetResult(std::monostate{});
            return request->SetDone(ErrorCode::SUCCESS);
        }
    }
    // Tested after the cache, so a cancelled request can still be answered from memory but does
    // not cost a database read.
    if (request->IsCanceled()) return request->SetDone(ErrorCode::FAILURE);
    engine::online::Database* db = Database(request);
    if (!db) return;
    // Captures the shared cache instead of `this`, so a late answer can still be stored.
    db->GetValue(path + "/" + userId)
        .ContinueWith([request, key, now, userId, cache = userScoreCache](const Task<DataSnapshot>& t) {
            // Returning before the store keeps a failed read from replacing an earlier good
            // record.
            if (LogIfNotCompleted(t)) return request->SetDone(ErrorCode::FAILURE);
            // A missing entry and an unreadable one both become nothing and are cached as such.
            // The record carries the time the read was asked for, so a slow answer does not count
            // as fresher than it is. Reads made with useCache false store their answer as well.
            auto entry = t.Result().Exists()
                             ? CreateLeaderboardUserScore(userId, t.Result().GetRawJsonValue())
                             : std::nullopt;
            (*cache)[key] = CacheRecord{now, entry};
            if (entry)
                request->SetResult(std::move(*entry));
            else
                request->SetResult(std::monostate{});
            request->SetDone(ErrorCode::SUCCESS);
        });
}

void LeaderboardController::SetUserScore(const std::string& path, const std::string& userId,
                                         const LeaderboardUserScore& record, AccountRequest::Ptr request) {
    engine::online::Database* db = Database(request);
    if (!db) return;
    db->SetRawJsonValue(path + "/" + userId, LeaderboardUserScore::Serialize(record))
        .ContinueWith([request](const Task<Done>& t) {
            request->SetDone(LogIfNotCompleted(t) ? ErrorCode::FAILURE : ErrorCode::SUCCESS);
        });
}

void LeaderboardController::SetUserScore(const std::string& path, const std::string& userId, int score,
                                         const std::string& userName, const std::string& photoUrl,
                                         int64_t timestamp, AccountRequest::Ptr request) {
    // The user id put into the record here is the same one that forms the path.
    SetUserScore(path, userId, CreateLeaderboardUserScore(userId, score, userName, photoUrl, timestamp),
                 std::move(request));
}

void LeaderboardController::GetFriendScores(const std::string& path, const std::string& userId,
                                            std::optional<std::vector<std::string>> friendIds,
                                            AccountRequest::Ptr request, int limit) {
    // The user's own id comes first, and without a friend list it is the only one. Ids are not
    // checked for duplicates: one given twice is read twice and can appear twice in the result.
    std::vector<std::string> ids{userId};
    if (friendIds) ids.insert(ids.end(), friendIds->begin(), friendIds->end());
    accountManager->StartRoutine(FriendScores(path, std::move(ids), std::move(request), limit));
}

// Path and ids are taken by value because the routine goes on after GetFriendScores has returned,
// when the caller's references may no longer be valid.
engine::Routine LeaderboardController::FriendScores(std::string path, std::vector<std::string> ids,
                                                    AccountRequest::Ptr request, int limit) {
    std::vector<LeaderboardUserScore> results;
    std::vector<AccountRequest::Ptr> running;
    size_t started = 0, finished = 0;
    while (finished < ids.size() && !request->IsCanceled()) {
        // At most one read starts per frame, and never more than four are running. With six ids
        // the fifth has to wait until a running read has ended and been removed.
        if (started < ids.size() && running.size() < size_t(MAX_CONCURRENCY)) {
            auto child = AccountRequest::CreateChild(request);
            running.push_back(child);
            // The cache is bypassed, so the scores are read anew; the answers still refresh it for
            // later single reads.
            GetUserScore(path, ids[started++], child, false);
        }
        // Runs right after the start above, so a child that ended at once, for example for want of
        // a database, is collected in the same frame.
        for (auto it = running.begin(); it != running.end();) {
            if (!(*it)->IsDone()) {
                ++it;
                continue;
            }
            // Counted before the error check: failed reads and users without an entry add no
            // result, but the loop has to count them to finish.
            finished++;
            if (!(*it)->HasError())
                if (const LeaderboardUserScore* entry = (*it)->GetLeaderboardUserScore())
                    results.push_back(*entry);
            // erase gives the iterator of the next element, so this branch must not advance it
            // again.
            it = running.erase(it);
        }
        // Once the last read is collected the wait is skipped, and the request ends in the same
        // frame.
        if (finished < ids.size()) co_await engine::NextFrame();
    }
    // Cancellation discards the entries gathered so far and does not wait for reads still in
    // flight.
    if (request->IsCanceled()) {
        request->SetDone(ErrorCode::FAILURE);
        co_return;
    }
    SortBestFirst(results);
    // Must follow the sort, so that the worst entries are the ones cut. With five results, limit 3
    // keeps the best three, while limit 0 keeps all five.
    if (limit > 0 && results.size() > size_t(limit)) results.resize(size_t(limit));
    request->SetResult(std::move(results));
    request->SetDone(ErrorCode::SUCCESS);
}

}  // namespace Orvane::Accounts
