/*
 * Builds the local cloud file first and then, on demand, the apps that share it. Each app pairs a
 * LocalAuth with either the embedded or the REST database, chosen by whether databaseUrl is empty.
 * One instance can be held as the shared one, which OpenShared replaces and CloseShared drops.
 */
#include "engine/online/Cloud.h"

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/online/LocalAuth.h"
#include "engine/online/LocalCloudFile.h"
#include "engine/online/LocalDatabase.h"
#include "engine/online/RestDatabase.h"
#include "engine/store/Folders.h"
#include "engine/store/Preferences.h"

namespace engine::online {
namespace {
std::unique_ptr<Cloud>& SharedRef() {
    static std::unique_ptr<Cloud> shared;
    return shared;
}
}  // namespace

Cloud::Cloud(CloudSettings settings, HttpClient* http) : settings_(std::move(settings)), http_(http) {
    const std::string folder =
        settings_.dataFolder.empty() ? Folders::PersistentData() : settings_.dataFolder;
    file_ = std::make_shared<LocalCloudFile>(folder + "/" + LocalCloudFile::kFileName);
    if (!settings_.databaseUrl.empty())
        Log::Info("[Cloud] the database is the service at the configured address");
}

Cloud::~Cloud() {
    // Apps go first because their auth and embedded database were built on the file.
    apps_.clear();
    // The file's worker finishes what was posted; the answers still reach the main thread.
    file_.reset();
}

Cloud& Cloud::Shared() {
    auto& s = SharedRef();
    if (!s) s = std::make_unique<Cloud>(CloudSettings::FromPreferences(Preferences::Shared()));
    return *s;
}

void Cloud::OpenShared(CloudSettings settings, HttpClient* http) {
    // Destroyed before the new instance is built; a plain assignment would have both alive for a
    // moment, perhaps on the same file. References taken from Shared() end here.
    SharedRef().reset();
    SharedRef() = std::make_unique<Cloud>(std::move(settings), http);
}

void Cloud::CloseShared() { SharedRef().reset(); }

Task<DependencyStatus> Cloud::CheckDependencies() {
    TaskSource<DependencyStatus> done;
    done.SetResult(settings_.unavailable ? DependencyStatus::Unavailable : DependencyStatus::Available);
    return done.GetTask();
}

CloudApp& Cloud::App(const std::string& name) {
    auto& app = apps_[name];
    if (app) return *app;
    auto auth = std::make_unique<LocalAuth>(file_, name);
    Auth* a = auth.get();
    // Asks for the session at each call, so a later sign-in is seen. It holds a bare pointer,
    // which works because CloudApp declares its database after its auth and so destroys the
    // database first.
    auto session = [a] { return a->CurrentSession(); };
    std::unique_ptr<Database> database;
    if (settings_.databaseUrl.empty()) {
        database = std::make_unique<LocalDatabase>(file_, session, AccessRules(settings_.databaseRoot));
    } else {
        RestDatabase::Options o{settings_.databaseUrl, settings_.requestTimeoutSeconds};
        database = std::make_unique<RestDatabase>(o, http_ ? *http_ : HttpClient::Shared(), session);
    }
    app = std::make_unique<CloudApp>(name, std::move(auth), std::move(database));
    return *app;
}

}  // namespace engine::online
