#pragma once
// A board's best entries in a fixed number of rows (the global top, or the player and
// friends), the player's own row highlighted. One request at a time: a Request while one
// runs is ignored (hosts Cancel first when they switch board or type). A failed request
// leaves every row blank.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "screens/widgets/LeaderboardEntry.h"
#include "services/accounts/AccountRequest.h"

class Leaderboard : public engine::Component {
    DG_COMPONENT("Leaderboard")
public:
    enum class LeaderboardType : int32_t { GLOBAL = 0, FRIEND = 1 };

    int totalEntries = 5;
    engine::Ref<engine::Object> entryRoot;
    std::shared_ptr<engine::Template> entryTemplate;

    template <class V>
    void Fields(V& v) {
        Component::Fields(v);
        v("totalEntries", totalEntries);
        v("entryRoot", entryRoot);
        v("entryTemplate", entryTemplate);
    }

    void Request(LeaderboardType type, const std::string& subPath);
    bool IsRequesting() const { return requestCoroutine.IsRunning(); }
    void Cancel();
    // totalEntries blank rows.
    void Clear();
    // Fills the rows from the entries, best first; nothing (or fewer) leaves the rest blank.
    void Populate(const std::vector<Orvane::Accounts::LeaderboardUserScore>* userScores);
    LeaderboardEntry* CreateEntry();
    const std::vector<engine::Ref<LeaderboardEntry>>& GetEntries() const { return entries; }

private:
    engine::Routine RequestRoutine(LeaderboardType type, std::string subPath);

    std::vector<engine::Ref<LeaderboardEntry>> entries;
    Orvane::Accounts::AccountRequest::Ptr accountRequest;
    engine::RoutineHandle requestCoroutine;
};
