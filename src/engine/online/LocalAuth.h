#pragma once
// The embedded authentication of one app, over the local cloud file's accounts
// (LocalAccountStore): a credential is accepted when its token is the one its local
// provider last issued for the identity. The default app's signed-in user is restored at
// start (it persists across runs); other apps start with nobody signed in.
#include <memory>
#include <optional>
#include <string>

#include "engine/online/Auth.h"

namespace engine::online {

class LocalCloudFile;

class LocalAuth : public Auth {
public:
    LocalAuth(std::shared_ptr<LocalCloudFile> file, std::string appName);
    ~LocalAuth() override;

    Task<AuthUser> SignInWithCredential(const Credential& credential) override;
    Task<AuthUser> LinkWithCredential(const Credential& credential) override;
    void SignOut() override;
    const AuthUser* CurrentUser() const override { return state_->user ? &*state_->user : nullptr; }
    AuthSession CurrentSession() const override;

private:
    struct State {
        Auth* owner = nullptr;
        std::optional<AuthUser> user;
        std::string token;
    };
    bool Refused(const Credential& credential, TaskSource<AuthUser>& done);

    std::shared_ptr<LocalCloudFile> file_;
    std::string app_;
    std::shared_ptr<State> state_;
};

}  // namespace engine::online
