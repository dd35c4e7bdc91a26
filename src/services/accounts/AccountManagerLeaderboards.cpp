// The account manager's leaderboard operations: board paths, the device's cached best
// entries, and the score upload that keeps the best of the device, the new score and the server.
#include "engine/online/DatabasePath.h"
#include "services/accounts/AccountManager.h"
#include "services/friends/UserFriendDatabase.h"
#include "services/leaderboards/LeaderboardController.h"
#include "shell/orvane/Logger.h"
#include "shell/orvane/OfflineData.h"

namespace Orvane::Accounts {

using ErrorCode = AccountRequest::ErrorCode;

namespace {
// A request that is already done, so a caller can poll a refused call in the same way as a running
// one.
AccountRequest::Ptr Failure() {
    auto request = AccountRequest::Create(false);
    request->SetDone(ErrorCode::FAILURE);
    return request;
}
}  // namespace

// Returns the reason for a refusal, or an empty string when the key is accepted; callers go on
// only when the result is empty.
std::string AccountManager::BoardProblem(const std::string& subPath) {
    std::string why = engine::online::DatabasePath::KeyProblem(subPath);
    // The key's length says enough: the name itself may hold what a log line should not.
    if (!why.empty())
        Logger::Error("Database error :the board key (" + std::to_string(subPath.size()) +
                      " bytes) is refused: " + why);
    return why;
}

// With leaderboardPath "boards", the sub-path "week" gives "boards/week" and an empty one gives
// "boards", without a trailing slash.
std::string AccountManager::GetServerScoreFullPath(const std::string& subPath) const {
    return subPath.empty() ? leaderboardPath : leaderboardPath + "/" + subPath;
}

std::string AccountManager::GetCachedScoreFullPath(const std::string& subPath) const {
    return subPath.empty() ? std::string(CachedScorePrefixSaveString)
                           : std::string(CachedScorePrefixSaveString) + "/" + subPath;
}

// The user id is the last part of the key, so accounts that share a device keep separate bests.
// For user "u1" the board "week" ends in "/week/u1" and the empty sub-path in "/u1".
std::string AccountManager::GetCachedScoreFullPath(const std::string& subPath,
                                                   const std::string& userId) const {
    return subPath.empty() ? std::string(CachedScorePrefixSaveString) + "/" + userId
                           : GetCachedScoreFullPath(subPath) + "/" + userId;
}

// An empty stored text counts as no entry; UploadScore then builds a fresh one.
std::optional<LeaderboardUserScore> AccountManager::GetCachedScore(const std::string& subPath,
                                                                   const std::string& userId) const {
    const std::string text = OfflineData::GetString(GetCachedScoreFullPath(subPath, userId));
    if (text.empty()) return std::nullopt;
    auto entry = LeaderboardController::CreateLeaderboardUserScore(userId, text);
    return entry;
}

void AccountManager::SaveCachedScore(const std::string& subPath, const std::string& userId,
                                     const std::optional<LeaderboardUserScore>& userScore) {
    if (!userScore) return;
    OfflineData::SetString(GetCachedScoreFullPath(subPath, userId),
                           LeaderboardUserScore::Serialize(*userScore));
}

void AccountManager::ClearCachedScore(const std::string& subPath, const std::string& userId) {
    OfflineData::ClearKey(GetCachedScoreFullPath(subPath, userId));
}

// Reads the device only and asks no server, so the answer is there at once; with nobody signed in
// there is no key to look under.
std::optional<LeaderboardUserScore> AccountManager::GetCachedUserScore(const std::string& subPath) const {
    const std::string uid = GetUserId();
    if (uid.empty()) return std::nullopt;
    return GetCachedScore(subPath, uid);
}

// Needs no signed-in user, unlike the user and friend queries below. The controller receives the
// request that is handed back, so the caller watches that same object for the result.
AccountRequest::Ptr AccountManager::GetTopScores(const std::string& subPath, int total) {
    if (!leaderboardController || !BoardProblem(subPath).empty()) return Failure();
    auto request = AccountRequest::Create(true);
    leaderboardController->GetTopScores(GetServerScoreFullPath(subPath), total, request);
    return request;
}

AccountRequest::Ptr AccountManager::GetUserScore(const std::string& subPath) {
    const std::string uid = GetUserId();
    if (uid.empty() || !leaderboardController || !BoardProblem(subPath).empty()) return Failure();
    auto request = AccountRequest::Create(true);
    leaderboardController->GetUserScore(GetServerScoreFullPath(subPath), uid, request, false);
    return request;
}

// Runs as a routine because the friend ids may take several frames to arrive before the board can
// be asked.
AccountRequest::Ptr AccountManager::GetTopFriendScores(const std::string& subPath, int total) {
    if (GetUserId().empty() || !leaderboardController || !BoardProblem(subPath).empty()) return Failure();
    auto request = AccountRequest::Create(true);
    StartRoutine(TopFriendScores(subPath, total, request));
    return request;
}

engine::Routine AccountManager::TopFriendScores(std::string subPath, int total, AccountRequest::Ptr request) {
    // No value and an empty list differ: no value means friends are switched off or their list was
    // not obtained, an empty list means the user has no friends.
    std::optional<std::vector<std::string>> friendIds;
    if (allowFriends) {
        AccountRequest::Ptr friends = GetFriendList(AccountRequest::CreateChild(request));
        while (!friends->IsDone()) co_await engine::NextFrame();
        if (auto list = friends->GetUserFriendList()) {
            friendIds.emplace();
            for (const UserFriendData& f : *list) friendIds->push_back(f.userId);
        }
    }
    // The user is read only after the wait, since a sign-out or a cancel may have happened in the
    // meantime.
    const std::string uid = GetUserId();
    if (request->IsCanceled() || uid.empty()) {
        request->SetDone(ErrorCode::FAILURE);
        co_return;
    }
    leaderboardController->GetFriendScores(GetServerScoreFullPath(subPath), uid, std::move(friendIds),
                                           request, total);
}

AccountRequest::Ptr AccountManager::UpdateUserScore(const std::string& subPath, int score) {
    if (!HasLoggedIn() || !GetFirebaseUser() || !leaderboardController || !BoardProblem(subPath).empty())
        return Failure();
    auto request = AccountRequest::Create(true);
    StartRoutine(UploadScore(subPath, score, request));
    return request;
}

// Folds the new score into the device's entry, reads the server's entry, then lets the better one
// win on both sides. With 120 on the device, a new score of 150 and 140 on the server, the entry
// becomes 150 and is uploaded. With 200 on the server, the device takes over that entry and
// nothing is uploaded.
engine::Routine AccountManager::UploadScore(std::string subPath, int score, AccountRequest::Ptr request) {
    // Taken once before the waits, so the whole upload stays with one user and one time even if
    // the sign-in changes while it runs.
    const std::string uid = GetUserId(), name = GetUserDisplayName(), photo = GetUserPhotoUrl();
    const int64_t now = GetCurrentTime();
    const std::string boardPath = GetServerScoreFullPath(subPath);

    std::optional<LeaderboardUserScore> cached = GetCachedScore(subPath, uid);
    bool changed = false;
    // Only a strictly higher score replaces the entry: a second 100 after a cached 100 keeps the
    // first one's timestamp. An empty name or photo leaves the stored one in place.
    if (cached && cached->score < score) {
        cached->score = score;
        if (!name.empty()) cached->userName = name;
        if (!photo.empty()) cached->photoUrl = photo;
        cached->timestamp = now;
        changed = true;
    } else if (!cached) {
        cached = LeaderboardController::CreateLeaderboardUserScore(uid, score, name, photo, now);
        changed = true;
    }
    // Saving waits until the server has answered, because the server's entry may still replace
    // this one. The event is raised only when the entry changed, and after the save, so a listener
    // reads the new value.
    auto saveCached = [&] {
        if (!changed) return;
        SaveCachedScore(subPath, uid, cached);
        OnUserScoreChanged.Invoke(subPath, uid);
    };

    auto read = AccountRequest::CreateChild(request);
    leaderboardController->GetUserScore(boardPath, uid, read, false);
    while (!read->IsDone()) co_await engine::NextFrame();
    // A cancelled upload ends here without saveCached, so the stored entry and its listeners are
    // left alone.
    if (request->IsCanceled()) {
        request->SetDone(ErrorCode::FAILURE);
        co_return;
    }
    if (read->HasError()) {
        // Nothing is known of the server's entry: writing ours could replace a better one.
        // The device keeps its best, and the next upload tries again.
        saveCached();
        request->SetDone(ErrorCode::FAILURE);
        co_return;
    }

    const LeaderboardUserScore* server = read->GetLeaderboardUserScore();
    // Negative means the device's entry ranks ahead and is written, positive that the server's
    // does and is copied, zero that neither is needed. A missing server entry counts as -1, so a
    // first score is uploaded.
    const int order = server ? cached->CompareTo(server) : -1;
    bool written = true;
    if (server && order > 0) {
        cached->Copy(*server);
        changed = true;
    } else if (order < 0) {
        auto write = AccountRequest::CreateChild(request);
        leaderboardController->SetUserScore(boardPath, uid, *cached, write);
        while (!write->IsDone()) co_await engine::NextFrame();
        written = !write->HasError();
    }
    if (request->IsCanceled()) {
        request->SetDone(ErrorCode::FAILURE);
        co_return;
    }
    saveCached();
    // The result is set before the request is marked done, because a caller polling IsDone may
    // read it straight away. It is attached even when the write failed.
    request->SetResult(*cached);
    // A write that failed leaves the best entry on the device only; the caller hears of it.
    request->SetDone(written ? ErrorCode::SUCCESS : ErrorCode::FAILURE);
}

}  // namespace Orvane::Accounts
