#pragma once
// Reads and writes leaderboard entries in the cloud database for the account manager.
// Paths are full board paths ("user-scores/<board key>"); an entry is the board's child
// keyed by the user id. Every operation ends its request once, on the main thread; a
// failed or cancelled database answer logs "Database error :" + why or "Database query was
// canceled." and ends FAILURE.
//
//  - GetTopScores: the board's best `total` entries, best first. The database does the
//    ordering and the limit (children ordered by "s", the last `total`), so no read touches
//    more of a board than the answer.
//  - GetUserScore: one entry, or nothing when the user has none; `useCache` answers from an
//    answer less than USER_SCORE_TIMEOUT seconds old. Every read fills the cache.
//  - SetUserScore: writes one entry.
//  - GetFriendScores: the entries of the user and of each friend, at most MAX_CONCURRENCY
//    reads in flight, best first, cut to `limit` when that is above 0. Ids without an entry
//    or whose read failed do not appear.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Routine.h"
#include "services/accounts/AccountRequest.h"

namespace engine::online {
class Database;
}

namespace Orvane::Accounts {

class AccountManager;

class LeaderboardController {
public:
    static constexpr int64_t USER_SCORE_TIMEOUT = 300;
    static constexpr int MAX_CONCURRENCY = 4;

    explicit LeaderboardController(AccountManager* accountManager);

    void GetTopScores(const std::string& path, int total, AccountRequest::Ptr request);
    void GetUserScore(const std::string& path, const std::string& userId, AccountRequest::Ptr request,
                      bool useCache);
    void SetUserScore(const std::string& path, const std::string& userId, const LeaderboardUserScore& record,
                      AccountRequest::Ptr request);
    void SetUserScore(const std::string& path, const std::string& userId, int score,
                      const std::string& userName, const std::string& photoUrl, int64_t timestamp,
                      AccountRequest::Ptr request);
    void GetFriendScores(const std::string& path, const std::string& userId,
                         std::optional<std::vector<std::string>> friendIds, AccountRequest::Ptr request,
                         int limit);

    // The entry read from JSON with its user id set; nothing for empty or unreadable text.
    static std::optional<LeaderboardUserScore> CreateLeaderboardUserScore(const std::string& userId,
                                                                          std::string_view json);
    static LeaderboardUserScore CreateLeaderboardUserScore(const std::string& userId, int score,
                                                           const std::string& userName,
                                                           const std::string& photoUrl, int64_t timestamp);

private:
    struct CacheRecord {
        int64_t requestTime = 0;
        std::optional<LeaderboardUserScore> data;
    };
    using Cache = std::map<std::pair<std::string, std::string>, CacheRecord>;

    engine::online::Database* Database(const AccountRequest::Ptr& request) const;
    engine::Routine FriendScores(std::string path, std::vector<std::string> ids, AccountRequest::Ptr request,
                                 int limit);

    AccountManager* accountManager;
    // Shared with the answers in flight, which may land after the controller is gone.
    std::shared_ptr<Cache> userScoreCache = std::make_shared<Cache>();
};

}  // namespace Orvane::Accounts
