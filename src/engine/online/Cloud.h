#pragma once
// The cloud services of one run: the local cloud file and the apps over it.
//
//     Cloud& cloud = Cloud::Shared();
//     cloud.CheckDependencies().ContinueWith(...);      // Available, unless set otherwise
//     CloudApp& app = cloud.DefaultApp();               // the game's user and database
//     CloudApp& other = cloud.App(Cloud::kSecondaryApp); // a second user beside it
//
// Each app's database is the embedded one (LocalDatabase, with its access rules) or, when
// the settings name an address, the REST service there (RestDatabase). Authentication is
// always the embedded one: the local sign-in providers' credentials are checked here.
// Main thread only.
#include <map>
#include <memory>
#include <string>

#include "engine/online/CloudApp.h"
#include "engine/online/CloudSettings.h"
#include "engine/online/Task.h"

namespace engine {
class HttpClient;
}

namespace engine::online {

class LocalCloudFile;

enum class DependencyStatus { Available, Unavailable };

class Cloud {
public:
    static constexpr const char* kDefaultApp = "[DEFAULT]";
    static constexpr const char* kSecondaryApp = "Secondary";

    // `http` serves a REST database (the shared client when null).
    explicit Cloud(CloudSettings settings, HttpClient* http = nullptr);
    ~Cloud();
    Cloud(const Cloud&) = delete;
    Cloud& operator=(const Cloud&) = delete;

    // The game's one instance: opened on first use with the settings of the shared preferences.
    static Cloud& Shared();
    static void OpenShared(CloudSettings settings, HttpClient* http = nullptr);
    static void CloseShared();

    // Whether the services can be used on this device, at the next frame.
    Task<DependencyStatus> CheckDependencies();
    CloudApp& DefaultApp() { return App(kDefaultApp); }
    // The app of that name, made on first use with the default app's settings.
    CloudApp& App(const std::string& name);

    const CloudSettings& settings() const { return settings_; }
    // The local cloud file (the local sign-in providers keep their accounts there).
    const std::shared_ptr<LocalCloudFile>& file() const { return file_; }

private:
    CloudSettings settings_;
    HttpClient* http_;
    std::shared_ptr<LocalCloudFile> file_;
    std::map<std::string, std::unique_ptr<CloudApp>> apps_;
};

}  // namespace engine::online
