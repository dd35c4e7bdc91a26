#pragma once
// The handle of an asynchronous leaderboard or friend operation. The operation holds it and
// ends it once; the caller polls IsDone once a frame, then reads the code and the result.
// The caller may Cancel it: the operation notices only at its own checkpoints and then ends
// with FAILURE (work already started still finishes). HasError is true until SUCCESS, so
// also while the request runs.
//
// Requests are shared handles (AccountRequest::Ptr); a child request made for an inner step
// is independent of its parent: cancelling the parent does not cancel it.
#include <memory>
#include <variant>
#include <vector>

#include "services/friends/UserFriendData.h"
#include "services/leaderboards/LeaderboardUserScore.h"

namespace Orvane::Accounts {

class AccountRequest {
public:
    enum class ErrorCode { UNKNOWN = -1, SUCCESS = 0, FAILURE = 1 };
    using Ptr = std::shared_ptr<AccountRequest>;
    // The friend list is the friend store's cached list itself, shared with it.
    using FriendList = std::shared_ptr<std::vector<UserFriendData>>;
    using Result =
        std::variant<std::monostate, LeaderboardUserScore, std::vector<LeaderboardUserScore>, FriendList>;

    static Ptr Create(bool canCancel = true);
    static Ptr CreateChild(const Ptr& parentRequest);

    void SetDone(ErrorCode code);
    void SetResult(Result value) { result = std::move(value); }
    const Result& GetResult() const { return result; }
    void Cancel() { isCanceled = true; }

    bool IsDone() const { return isDone; }
    bool IsCanceled() const { return isCanceled; }
    ErrorCode GetErrorCode() const { return errorCode; }
    bool HasError() const { return errorCode != ErrorCode::SUCCESS; }

    // The result when it is of that kind, else null.
    const LeaderboardUserScore* GetLeaderboardUserScore() const;
    const std::vector<LeaderboardUserScore>* GetLeaderboardUserScoreList() const;
    FriendList GetUserFriendList() const;

private:
    bool isCanceled = false;
    ErrorCode errorCode = ErrorCode::UNKNOWN;
    bool isDone = false;
    Result result;
};

}  // namespace Orvane::Accounts
