#pragma once
// The Apple client on this desktop, where the platform's own does not exist: each call takes
// the next scripted answer of its kind, in order (credential states in one queue, quick and
// full logins in another); an empty queue answers an error. A scripted Apple ID login is an
// account of the local provider "apple.com" in the local cloud file (made when new), whose
// identity token is a fresh provider token, so the embedded Auth takes the credential as it
// takes the local providers'. Answers are delivered by Update only, as the platform's are.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/online/AppleAuthClient.h"

namespace engine::online {

class LocalCloudFile;

class ScriptedAppleAuthClient : public AppleAuthClient {
public:
    explicit ScriptedAppleAuthClient(std::shared_ptr<LocalCloudFile> file);
    ~ScriptedAppleAuthClient() override;

    void ScriptCredentialState(CredentialState state);
    void ScriptCredentialStateError(std::string code, std::string description);
    // A login with an Apple ID credential of that user; `fullName` as the first login gives it.
    void ScriptLogin(std::string user, std::optional<FullName> fullName = std::nullopt);
    // A login that answers a credential of another kind.
    void ScriptOtherCredential();
    void ScriptLoginError(std::string code, std::string description);

    // The nonces the logins were given, in order (tests).
    const std::vector<std::string>& nonces() const { return nonces_; }
    // Calls asked and not answered yet.
    size_t pending() const { return pending_.size(); }

    void GetCredentialState(const std::string& userId, std::function<void(CredentialState)> onState,
                            OnError onError) override;
    void QuickLogin(const std::string& nonce, OnCredential onCredential, OnError onError) override;
    void LoginWithAppleId(bool fullName, bool email, const std::string& nonce, OnCredential onCredential,
                          OnError onError) override;
    void Update() override;

private:
    struct StateAnswer {
        CredentialState state = CredentialState::NotFound;
        std::optional<Error> error;
    };
    struct LoginAnswer {
        enum class Kind { AppleId, Other, Error } kind = Kind::Error;
        std::string user;
        std::optional<FullName> fullName;
        Error error;
    };
    struct Pending;
    void Login(const std::string& nonce, OnCredential onCredential, OnError onError);

    std::shared_ptr<LocalCloudFile> file_;
    std::deque<StateAnswer> states_;
    std::deque<LoginAnswer> logins_;
    std::vector<std::string> nonces_;
    std::vector<std::shared_ptr<Pending>> pending_;
};

}  // namespace engine::online
