#pragma once
// A sign-in provider that works with no network: the stand-in for a social (Facebook-style)
// or platform (Google-style) account service. Its accounts are kept in the local cloud file;
// a sign-in issues a fresh random token for the account, which the embedded Auth checks.
//
// Interactive sign-in shows the SignInDialog in the running world (the provider's accounts,
// a "new account" field, cancel); silent sign-in takes the account the provider remembers
// from its last sign-in, until SignOut. Each account has a friend list among the provider's
// other accounts (kept both ways), edited in the dialog: an account row's friend toggle
// marks that account as a friend of the one signed in with.
//
// Scripted mode, for tests: each SignIn call (silent or not) takes the next queued outcome —
// success with an identity (made when the provider does not know it), cancel or failure —
// and shows nothing; an empty queue faults. ScriptFriends sets the friends it answers.
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/online/SignInProvider.h"

namespace engine::online {

class LocalCloudFile;
class SignInDialog;

class LocalSignInProvider : public SignInProvider {
public:
    LocalSignInProvider(std::shared_ptr<LocalCloudFile> file, std::string provider);
    ~LocalSignInProvider() override;

    const std::string& provider() const override { return provider_; }
    Task<ProviderSignIn> SignIn(bool silent, std::vector<std::string> permissions = {}) override;
    void SignOut() override;
    Task<std::vector<std::string>> FriendIdentities(int limit) override;
    // The permissions the last sign-in asked for (tests).
    const std::vector<std::string>& askedPermissions() const { return asked_; }

    // Scripted mode: the next calls take these outcomes, in order.
    void ScriptSuccess(std::string identity, std::string displayName = {}, std::string photoUrl = {});
    void ScriptCancel();
    void ScriptFailure(std::string text);
    void ScriptFriends(std::vector<std::string> identities);
    bool scripted() const { return scripted_; }

    // The dialog while one is shown (tests, tools).
    SignInDialog* dialog() const;

private:
    struct Outcome {
        enum class Kind { Success, Cancel, Failure } kind;
        ProviderAccount account;
        std::string error;
    };
    void Scripted(TaskSource<ProviderSignIn> done);
    void Silent(TaskSource<ProviderSignIn> done);
    void Interactive(TaskSource<ProviderSignIn> done);
    void ShowDialog(const std::vector<ProviderAccount>& accounts, TaskSource<ProviderSignIn> done);
    std::string NewIdentity() const;
    std::string Heading() const;

    std::shared_ptr<LocalCloudFile> file_;
    std::string provider_;
    bool scripted_ = false;
    std::deque<Outcome> script_;
    std::vector<std::string> scriptedFriends_;
    std::vector<std::string> asked_;
    Ref<SignInDialog> dialog_;
    std::shared_ptr<bool> alive_;
};

}  // namespace engine::online
