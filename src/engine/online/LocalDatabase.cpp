/*
 * Turns each database request into a job for the cloud file's worker thread and answers it through
 * the caller's task. A job checks in a fixed order: whether the file is usable, whether the access
 * rules allow the viewer, and only then whether the node store can do the work. The viewer is
 * looked up inside the job, as the account store may be used on that thread only. Jobs copy what
 * they need, so they don't depend on the caller's arguments staying alive.
 */
#include "engine/online/LocalDatabase.h"

#include "engine/online/LocalAccountStore.h"
#include "engine/online/LocalCloudFile.h"
#include "engine/online/LocalNodeStore.h"

namespace engine::online {
namespace {

constexpr const char* kUnavailable = "The cloud database is not available";
constexpr const char* kFailed = "The cloud database could not do the request";

// The token, not the claimed id, says who asks.
std::string Viewer(LocalCloudFile& f, const AuthSession& session) {
    // No token gives an empty user id without a lookup, and the rules then decide what such a
    // viewer may do.
    return session.token.empty() ? std::string() : f.accounts().UserOfToken(session.token);
}

}  // namespace

// The rules are held by a shared pointer so that each posted job keeps its own reference and can
// still run after this object is gone.
LocalDatabase::LocalDatabase(std::shared_ptr<LocalCloudFile> file, std::function<AuthSession()> session,
                             AccessRules rules)
    : file_(std::move(file)),
      session_(std::move(session)),
      rules_(std::make_shared<AccessRules>(std::move(rules))) {}

void LocalDatabase::Read(const std::vector<std::string>& keys, const AuthSession& session,
                         TaskSource<DataSnapshot> done) {
    file_->Post([keys, session, done, rules = rules_](LocalCloudFile& f) mutable {
        if (!f.IsUsable()) return void(done.SetError(kUnavailable));
        if (!rules->CanRead(keys, Viewer(f, session)))
            return void(done.SetError(AccessRules::kPermissionDenied));
        Json tree;
        if (!f.nodes().Read(keys, tree)) return void(done.SetError(kFailed));
        // The snapshot is named after the last key, so keys must not be empty.
        done.SetResult(DataSnapshot(keys.back(), std::move(tree)));
    });
}

void LocalDatabase::Query(const std::vector<std::string>& keys, const std::string& child, int limitToLast,
                          const AuthSession& session, TaskSource<DataSnapshot> done) {
    file_->Post([keys, child, limitToLast, session, done, rules = rules_](LocalCloudFile& f) mutable {
        if (!f.IsUsable()) return void(done.SetError(kUnavailable));
        if (!rules->CanRead(keys, Viewer(f, session)))
            return void(done.SetError(AccessRules::kPermissionDenied));
        std::vector<std::pair<std::string, Json>> children;
        if (!f.nodes().ReadOrdered(keys, child, limitToLast, children)) return void(done.SetError(kFailed));
        Json tree(nullptr);
        // Keeps the store's order beside the tree, so the snapshot doesn't depend on how a JSON
        // object arranges its keys. With no children the tree stays null and the order empty.
        std::vector<std::string> order;
        for (auto& [k, v] : children) {
            order.push_back(k);
            tree[k] = std::move(v);
        }
        done.SetResult(DataSnapshot(keys.back(), std::move(tree), std::move(order)));
    });
}

void LocalDatabase::Write(const std::vector<std::string>& keys, Json tree, const AuthSession& session,
                          TaskSource<Done> done) {
    file_->Post([keys, tree = std::move(tree), session, done, rules = rules_](LocalCloudFile& f) mutable {
        if (!f.IsUsable()) return void(done.SetError(kUnavailable));
        const std::string uid = Viewer(f, session);
        // Lets the rules ask whether the viewer holds a provider identity. It captures the job's
        // locals by reference, so it is valid only while this job runs.
        auto holds = [&](const std::string& provider, const std::string& identity) {
            return f.accounts().HoldsIdentity(uid, provider, identity);
        };
        if (!rules->CanWrite(keys, uid, holds)) return void(done.SetError(AccessRules::kPermissionDenied));
        if (!f.nodes().Write(keys, tree)) return void(done.SetError(kFailed));
        done.SetResult(Done{});
    });
}

}  // namespace engine::online
