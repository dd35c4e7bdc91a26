#include "engine/online/ScriptedAppleAuthClient.h"

#include <atomic>
#include <mutex>

#include "engine/online/Credential.h"
#include "engine/online/LocalAccountStore.h"
#include "engine/online/LocalCloudFile.h"

namespace engine::online {

// One call waiting for its answer. `ready` is set once the answer may be delivered (for a
// login, once the cloud file's worker has issued the token).
struct ScriptedAppleAuthClient::Pending {
    std::atomic<bool> ready{false};
    std::mutex mu;
    std::function<void()> deliver;  // set before ready
};

ScriptedAppleAuthClient::ScriptedAppleAuthClient(std::shared_ptr<LocalCloudFile> file)
    : file_(std::move(file)) {}
ScriptedAppleAuthClient::~ScriptedAppleAuthClient() = default;

void ScriptedAppleAuthClient::ScriptCredentialState(CredentialState state) { states_.push_back({state, {}}); }

void ScriptedAppleAuthClient::ScriptCredentialStateError(std::string code, std::string description) {
    states_.push_back({CredentialState::NotFound, Error{std::move(code), std::move(description)}});
}

void ScriptedAppleAuthClient::ScriptLogin(std::string user, std::optional<FullName> fullName) {
    logins_.push_back({LoginAnswer::Kind::AppleId, std::move(user), std::move(fullName), {}});
}

void ScriptedAppleAuthClient::ScriptOtherCredential() {
    logins_.push_back({LoginAnswer::Kind::Other, {}, {}, {}});
}

void ScriptedAppleAuthClient::ScriptLoginError(std::string code, std::string description) {
    logins_.push_back({LoginAnswer::Kind::Error, {}, {}, Error{std::move(code), std::move(description)}});
}

void ScriptedAppleAuthClient::GetCredentialState(const std::string&,
                                                 std::function<void(CredentialState)> onState,
                                                 OnError onError) {
    auto p = std::make_shared<Pending>();
    if (states_.empty()) {
        p->deliver = [onError] { onError(Error{"Failed", "No scripted credential state is left"}); };
    } else {
        StateAnswer a = states_.front();
        states_.pop_front();
        p->deliver = [a, onState, onError] { a.error ? onError(*a.error) : onState(a.state); };
    }
    p->ready = true;
    pending_.push_back(std::move(p));
}

void ScriptedAppleAuthClient::QuickLogin(const std::string& nonce, OnCredential onCredential,
                                         OnError onError) {
    Login(nonce, std::move(onCredential), std::move(onError));
}

void ScriptedAppleAuthClient::LoginWithAppleId(bool, bool, const std::string& nonce,
                                               OnCredential onCredential, OnError onError) {
    Login(nonce, std::move(onCredential), std::move(onError));
}

void ScriptedAppleAuthClient::Login(const std::string& nonce, OnCredential onCredential, OnError onError) {
    nonces_.push_back(nonce);
    auto p = std::make_shared<Pending>();
    pending_.push_back(p);
    if (logins_.empty()) {
        p->deliver = [onError] { onError(Error{"Failed", "No scripted login is left"}); };
        p->ready = true;
        return;
    }
    LoginAnswer a = logins_.front();
    logins_.pop_front();
    if (a.kind != LoginAnswer::Kind::AppleId) {
        p->deliver = [a, onCredential, onError] {
            a.kind == LoginAnswer::Kind::Other ? onCredential({}) : onError(a.error);
        };
        p->ready = true;
        return;
    }
    file_->Post([p, a, onCredential, onError](LocalCloudFile& f) {
        std::string token;
        if (f.IsUsable()) {
            LocalAccountStore& accounts = f.accounts();
            const std::string name = a.fullName ? a.fullName->givenName + " " + a.fullName->familyName
                                                : std::string("Apple " + a.user);
            if (accounts.FindProviderAccount(Providers::kApple, a.user) ||
                accounts.CreateProviderAccount({Providers::kApple, a.user, name, {}}))
                token = accounts.IssueProviderToken(Providers::kApple, a.user);
        }
        std::lock_guard<std::mutex> lock(p->mu);
        if (token.empty()) {
            p->deliver = [onError] { onError(Error{"Failed", "The Apple account could not be made"}); };
        } else {
            AppleIdCredential c{a.user, token, "code-" + a.user, a.fullName,
                                a.user + "@privaterelay.example"};
            p->deliver = [c, onCredential] { onCredential(LoginCredential{c}); };
        }
        p->ready = true;
    });
}

void ScriptedAppleAuthClient::Update() {
    // Answers delivered here may ask again; those wait for the next Update.
    std::vector<std::shared_ptr<Pending>> due;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if ((*it)->ready) {
            due.push_back(*it);
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& p : due) {
        std::function<void()> deliver;
        {
            std::lock_guard<std::mutex> lock(p->mu);
            deliver = std::move(p->deliver);
        }
        if (deliver) deliver();
    }
}

}  // namespace engine::online
