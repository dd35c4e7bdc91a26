#pragma once
// The embedded cloud database: the JSON tree of the local cloud file (LocalNodeStore),
// guarded by the access rules (AccessRules) for the user whose token the request carries.
// Works with no network; answers through tasks, from the cloud file's worker thread.
#include <functional>
#include <memory>

#include "engine/online/AccessRules.h"
#include "engine/online/Database.h"

namespace engine::online {

class LocalCloudFile;

class LocalDatabase : public Database {
public:
    LocalDatabase(std::shared_ptr<LocalCloudFile> file, std::function<AuthSession()> session,
                  AccessRules rules);

protected:
    void Read(const std::vector<std::string>& keys, const AuthSession& session,
              TaskSource<DataSnapshot> done) override;
    void Query(const std::vector<std::string>& keys, const std::string& child, int limitToLast,
               const AuthSession& session, TaskSource<DataSnapshot> done) override;
    void Write(const std::vector<std::string>& keys, Json tree, const AuthSession& session,
               TaskSource<Done> done) override;
    AuthSession Session() const override { return session_ ? session_() : AuthSession{}; }

private:
    std::shared_ptr<LocalCloudFile> file_;
    std::function<AuthSession()> session_;
    std::shared_ptr<const AccessRules> rules_;
};

}  // namespace engine::online
