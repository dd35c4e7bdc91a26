/*
 * Keeps the mapping from Facebook ids to game user ids in the cloud database. Single writes and
 * look-ups go straight to the database and are answered in a continuation. A list look-up runs as
 * a routine on the account manager and is built from single look-ups, a few at a time. Init has to
 * supply the account manager first: until then a push is dropped, a single pull fails and a list
 * pull finishes empty.
 */
#include "services/friends/FacebookUserDatabase.h"

#include <memory>

#include "engine/online/Database.h"
#include "services/accounts/AccountManager.h"
#include "shell/orvane/Logger.h"

namespace Orvane::Accounts {

using engine::online::DataSnapshot;
using engine::online::Task;

void FacebookUserDatabase::Init(AccountManager* am, std::string p) {
    accountManager = am;
    path = std::move(p);
}

void FacebookUserDatabase::PushUserId(const std::string& facebookUserId) {
    const std::string uid = accountManager ? accountManager->GetUserId() : std::string();
    engine::online::Database* db = accountManager ? accountManager->GetFirebaseDatabase() : nullptr;
    if (uid.empty() || facebookUserId.empty() || !db) return;
    // The continuation captures nothing, so it does not need this object to exist when the answer
    // lands. A failed write is logged and not retried.
    db->SetValue(path + "/" + facebookUserId, uid).ContinueWith([](const Task<engine::online::Done>& t) {
        if (t.IsFaulted()) Logger::Error("Database error :" + t.Error());
    });
}

void FacebookUserDatabase::PullUserId(const std::string& facebookUserId,
                                      std::function<void(const std::string&)> onSuccess,
                                      std::function<void()> onFailure) {
    engine::online::Database* db = accountManager ? accountManager->GetFirebaseDatabase() : nullptr;
    if (facebookUserId.empty() || !db) {
        // This runs before PullUserId returns, so a caller must be ready for its callback inside
        // the call itself.
        if (onFailure) onFailure();
        return;
    }
    db->GetValue(path + "/" + facebookUserId)
        .ContinueWith([onSuccess, onFailure](const Task<DataSnapshot>& t) {
            if (t.IsCanceled() || t.IsFaulted()) {
                Logger::Error(t.IsCanceled() ? std::string("Database query was canceled.")
                                             : "Database error :" + t.Error());
                if (onFailure) onFailure();
                return;
            }
            // Only a string is a user id; anything else there is no mapping.
            const auto& tree = t.Result().Tree();
            if (onSuccess) onSuccess(tree.is_string() ? tree.get<std::string>() : std::string());
        });
}

void FacebookUserDatabase::PullUserIdList(std::vector<std::string> ids,
                                          std::function<void(std::vector<std::string>)> onFinished) {
    if (ids.empty() || !accountManager) {
        if (onFinished) onFinished({});
        return;
    }
    accountManager->StartRoutine(PullList(std::move(ids), std::move(onFinished)));
}

engine::Routine FacebookUserDatabase::PullList(std::vector<std::string> ids,
                                               std::function<void(std::vector<std::string>)> onFinished) {
    // Results and counter are shared with the look-up callbacks, which may still run after this
    // routine's frame is gone.
    auto results = std::make_shared<std::vector<std::string>>();
    auto finished = std::make_shared<size_t>(0);
    size_t started = 0;
    while (*finished < ids.size()) {
        // At most one look-up starts per frame. With 10 ids and no answers yet, four frames start
        // four; then 4 - 0 is no longer below 4 and the loop waits for an answer.
        if (started < ids.size() && started - *finished < size_t(MAX_CONCURRENCY)) {
            PullUserId(
                ids[started++],
                [results, finished](const std::string& uid) {
                    // An unmapped id adds nothing to the list but still counts as finished, as a
                    // failed one does; otherwise the loop would not end.
                    if (!uid.empty()) results->push_back(uid);
                    ++*finished;
                },
                [finished] { ++*finished; });
        }
        co_await engine::NextFrame();
    }
    if (onFinished) onFinished(std::move(*results));
}

}  // namespace Orvane::Accounts
