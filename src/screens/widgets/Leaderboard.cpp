/*
 * Requests scores and shows them in reused rows. Request first calls Clear, which brings the row
 * count to totalEntries and blanks the rows, then starts a routine that waits frame by frame for
 * the account request and passes its list to Populate. The running routine is what marks the board
 * as busy, so Cancel must stop it as well as the account request.
 */
#include "screens/widgets/Leaderboard.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "services/accounts/AccountManager.h"

DG_REGISTER_COMPONENT(Leaderboard)

using Orvane::Accounts::AccountManager;
using Orvane::Accounts::LeaderboardUserScore;

void Leaderboard::Request(LeaderboardType type, const std::string& subPath) {
    if (IsRequesting()) return;
    Clear();
    requestCoroutine = StartRoutine(RequestRoutine(type, subPath));
}

// subPath is taken by value because the routine can outlive the caller's string.
engine::Routine Leaderboard::RequestRoutine(LeaderboardType type, std::string subPath) {
    AccountManager* accounts = AccountManager::Instance();
    if (accounts)
        accountRequest = type == LeaderboardType::FRIEND ? accounts->GetTopFriendScores(subPath, totalEntries)
                                                         : accounts->GetTopScores(subPath, totalEntries);
    if (accountRequest)
        while (!accountRequest->IsDone()) co_await engine::NextFrame();
    const bool ok = accountRequest && !accountRequest->HasError();
    Populate(ok ? accountRequest->GetLeaderboardUserScoreList() : nullptr);
    // Released after Populate, which reads the list obtained from this request.
    accountRequest.reset();
}

void Leaderboard::Cancel() {
    if (accountRequest) accountRequest->Cancel();
    accountRequest.reset();
    // The waiting routine reads accountRequest on each frame, so it must not resume once that is
    // reset.
    StopRoutine(requestCoroutine);
}

LeaderboardEntry* Leaderboard::CreateEntry() {
    engine::World* world = engine::World::Get();
    if (!world || !entryTemplate) {
        engine::Log::Error("[Leaderboard] no row template: the board shows no rows");
        return nullptr;
    }
    engine::Transform* parent = entryRoot ? &entryRoot->transform() : &gameObject()->transform();
    engine::Object* o = world->Instantiate(*entryTemplate, parent);
    auto* entry = o ? o->GetComponent<LeaderboardEntry>() : nullptr;
    // An instance without the component would stay on the board as a stray object, so it is
    // destroyed.
    if (!entry && o) {
        engine::Log::Error("[Leaderboard] the row template holds no LeaderboardEntry");
        engine::Object::Destroy(o);
    }
    return entry;
}

void Leaderboard::Clear() {
    // Rows destroyed elsewhere are dropped first; the blanking loop below uses each handle
    // unchecked.
    std::erase_if(entries, [](const engine::Ref<LeaderboardEntry>& e) { return !e; });
    // A negative count becomes 0 here; converted directly to size_t it would be huge.
    const size_t total = static_cast<size_t>(std::max(totalEntries, 0));
    while (entries.size() > total) {
        if (LeaderboardEntry* e = entries.back().Get()) engine::Object::Destroy(e->gameObject());
        entries.pop_back();
    }
    for (const auto& e : entries) e->Clear();
    while (entries.size() < total) {
        LeaderboardEntry* e = CreateEntry();
        // Without this stop a failing template would keep the loop running forever.
        if (!e) break;
        e->Clear();
        entries.emplace_back(e);
    }
}

void Leaderboard::Populate(const std::vector<LeaderboardUserScore>* userScores) {
    // With 5 rows, 8 scores fill 5, while 3 scores leave the last 2 blank.
    const size_t shown = std::min(userScores ? userScores->size() : 0, entries.size());
    AccountManager* accounts = AccountManager::Instance();
    const std::string me = accounts ? accounts->GetUserId() : std::string();
    for (size_t i = 0; i < entries.size(); i++) {
        LeaderboardEntry* e = entries[i].Get();
        if (!e) continue;
        if (i < shown) {
            const LeaderboardUserScore& s = (*userScores)[i];
            // With no user id nothing is highlighted, even if a score's id is empty too.
            e->Setup(static_cast<int>(i), s, !me.empty() && s.userId == me);
        } else {
            e->Clear();
        }
    }
}
