/*
 * Ends a request by storing its code and done flag, and gives typed views of the one result it
 * holds, null when the result is of another kind.
 */
#include "services/accounts/AccountRequest.h"

namespace Orvane::Accounts {

AccountRequest::Ptr AccountRequest::Create(bool) { return std::make_shared<AccountRequest>(); }

AccountRequest::Ptr AccountRequest::CreateChild(const Ptr&) { return std::make_shared<AccountRequest>(); }

void AccountRequest::SetDone(ErrorCode code) {
    errorCode = code;
    isDone = true;
}

const LeaderboardUserScore* AccountRequest::GetLeaderboardUserScore() const {
    return std::get_if<LeaderboardUserScore>(&result);
}

const std::vector<LeaderboardUserScore>* AccountRequest::GetLeaderboardUserScoreList() const {
    return std::get_if<std::vector<LeaderboardUserScore>>(&result);
}

AccountRequest::FriendList AccountRequest::GetUserFriendList() const {
    // Null has two meanings here: a result of another kind, or a stored list handle that is itself
    // null.
    const FriendList* list = std::get_if<FriendList>(&result);
    return list ? *list : nullptr;
}

}  // namespace Orvane::Accounts
