/*
 * Signs a user in from one of three sources: a scripted queue, the account remembered in the cloud
 * file, or a dialog where the user picks or creates one. Whichever supplies the account, Finish
 * completes the sign-in on the worker thread, and the caller's task carries the outcome. The
 * dialog and the provider's own fields are used outside the posted jobs, which get copies of what
 * they need. Friend lists are answered for the remembered account, so outside scripted mode they
 * need an earlier sign-in.
 */
#include "engine/online/LocalSignInProvider.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/online/LocalAccountStore.h"
#include "engine/online/LocalCloudFile.h"
#include "engine/online/RandomId.h"
#include "engine/online/SignInDialog.h"

namespace engine::online {
namespace {

constexpr const char* kUnavailable = "The sign-in provider is not available";

using FriendMarks = std::vector<std::pair<std::string, bool>>;

// On the worker: the account's new token proves the sign-in; the provider remembers the
// account for silent sign-ins. Friend marks from the dialog become the account's friends.
void Finish(LocalCloudFile& f, ProviderAccount account, bool create, TaskSource<ProviderSignIn> done,
            const FriendMarks& friends = {}) {
    if (!f.IsUsable()) return void(done.SetError(kUnavailable));
    LocalAccountStore& accounts = f.accounts();
    // A stored account wins over the one passed in, so its saved name and photo are used. The
    // create flag matters only when the identity is unknown.
    auto known = accounts.FindProviderAccount(account.provider, account.identity);
    if (known) {
        account = *known;
    } else if (!create || !accounts.CreateProviderAccount(account)) {
        return void(done.SetError(create ? "The account could not be made" : "The account is not known"));
    }
    // Marks on the account itself are skipped, since nobody is their own friend. A mark that can't
    // be saved ends the sign-in before a token is issued.
    for (auto& [identity, marked] : friends)
        if (identity != account.identity &&
            !accounts.SetProviderFriend(account.provider, account.identity, identity, marked))
            return void(done.SetError("The friend list could not be saved"));
    // An empty token means it could not be issued. The account is remembered only after that, so a
    // failed issue doesn't change which account silent sign-in takes.
    std::string token = accounts.IssueProviderToken(account.provider, account.identity);
    if (token.empty() || !accounts.Remember(account.provider, account.identity))
        return void(done.SetError("The sign-in could not be saved"));
    // Built first because it copies from the account, which the next statement moves into the
    // result.
    Credential credential{
        account.provider, account.identity, std::move(token), account.displayName, account.photoUrl, {}, {}};
    done.SetResult(ProviderSignIn{std::move(account), std::move(credential)});
}

void Close(const Ref<SignInDialog>& dialog) {
    if (dialog) Object::Destroy(dialog->gameObject());
}

}  // namespace

// The flag in alive_ is never read; its lifetime is what counts. When the provider goes, weak
// pointers to it expire, and a waiting continuation can tell.
LocalSignInProvider::LocalSignInProvider(std::shared_ptr<LocalCloudFile> file, std::string provider)
    : file_(std::move(file)), provider_(std::move(provider)), alive_(std::make_shared<bool>(true)) {}

LocalSignInProvider::~LocalSignInProvider() { Close(dialog_); }

SignInDialog* LocalSignInProvider::dialog() const { return dialog_.Get(); }

void LocalSignInProvider::ScriptSuccess(std::string identity, std::string displayName, std::string photoUrl) {
    scripted_ = true;
    // Identity "42" without a name becomes "Player 42". This has to happen before the identity is
    // moved into the queue.
    if (displayName.empty()) displayName = "Player " + identity;
    script_.push_back({Outcome::Kind::Success,
                       {provider_, std::move(identity), std::move(displayName), std::move(photoUrl)},
                       {}});
}

void LocalSignInProvider::ScriptCancel() {
    scripted_ = true;
    script_.push_back({Outcome::Kind::Cancel, {}, {}});
}

void LocalSignInProvider::ScriptFailure(std::string text) {
    scripted_ = true;
    script_.push_back({Outcome::Kind::Failure, {}, std::move(text)});
}

void LocalSignInProvider::ScriptFriends(std::vector<std::string> identities) {
    // Setting friends alone also turns scripted mode on, so a SignIn with no outcome queued then
    // fails and shows no dialog.
    scripted_ = true;
    scriptedFriends_ = std::move(identities);
}

// Scripted mode comes before the silent flag. The permissions are noted before the outcome is
// known, so FriendIdentities goes by the latest request even if that sign-in failed.
Task<ProviderSignIn> LocalSignInProvider::SignIn(bool silent, std::vector<std::string> permissions) {
    TaskSource<ProviderSignIn> done;
    asked_ = std::move(permissions);
    if (scripted_)
        Scripted(done);
    else if (silent)
        Silent(done);
    else
        Interactive(done);
    return done.GetTask();
}

void LocalSignInProvider::Scripted(TaskSource<ProviderSignIn> done) {
    if (script_.empty()) return void(done.SetError("No scripted sign-in outcome is left"));
    // Each outcome is used once. Cancel and failure answer at once, while a success answers later
    // from the worker thread.
    Outcome o = std::move(script_.front());
    script_.pop_front();
    switch (o.kind) {
        case Outcome::Kind::Cancel:
            done.SetCanceled();
            break;
        case Outcome::Kind::Failure:
            done.SetError(o.error);
            break;
        case Outcome::Kind::Success:
            file_->Post([account = std::move(o.account), done](LocalCloudFile& f) {
                Finish(f, account, true, done);
            });
            break;
    }
}

void LocalSignInProvider::Silent(TaskSource<ProviderSignIn> done) {
    file_->Post([provider = provider_, done](LocalCloudFile& f) {
        if (!f.IsUsable()) return void(done.SetError(kUnavailable));
        // Looked up when the job runs, so a SignOut posted earlier already counts. Finish then
        // gets create as false, because a remembered account should exist.
        auto remembered = f.accounts().Remembered(provider);
        if (!remembered) return void(done.SetError("No account is signed in with this provider"));
        Finish(f, *remembered, false, done);
    });
}

void LocalSignInProvider::Interactive(TaskSource<ProviderSignIn> done) {
    if (dialog_) return void(done.SetError("A sign-in is already being shown"));
    // Takes two steps: the worker lists the accounts, then the continuation shows them in the
    // dialog, which belongs to the running world.
    TaskSource<std::vector<ProviderAccount>> listed;
    file_->Post([provider = provider_, listed](LocalCloudFile& f) mutable {
        if (!f.IsUsable()) return void(listed.SetError(kUnavailable));
        listed.SetResult(f.accounts().ProviderAccounts(provider));
    });
    // The provider may be destroyed while the list is on its way. The continuation must test this
    // before it touches any member, and cancels the sign-in if the provider is gone.
    std::weak_ptr<bool> alive = alive_;
    listed.GetTask().ContinueWith([this, alive, done](const Task<std::vector<ProviderAccount>>& t) {
        if (alive.expired()) return void(done.SetCanceled());
        if (!t.IsCompleted()) return void(done.SetError(t.Error()));
        ShowDialog(t.Result(), done);
    });
}

void LocalSignInProvider::ShowDialog(const std::vector<ProviderAccount>& accounts,
                                     TaskSource<ProviderSignIn> done) {
    World* world = World::Get();
    auto tmpl = Resources::Load<Template>(SignInDialog::kTemplate);
    // A missing world, template or component ends in a null d, so one check covers all three.
    Object* o = world && tmpl ? world->Instantiate(*tmpl) : nullptr;
    SignInDialog* d = o ? o->GetComponent<SignInDialog>() : nullptr;
    if (!d) {
        // The template was instantiated but holds no dialog, so the object is removed and not left
        // in the world.
        if (o) Object::Destroy(o);
        return void(done.SetError("The sign-in screen cannot be shown"));
    }
    o->SetName("SignInDialog");  // scripts find it by this name, not "(Clone)"
    dialog_ = Ref<SignInDialog>(d);
    Ref<SignInDialog> self = dialog_;
    // The callbacks capture copies and not this, so they don't rely on the provider's members. The
    // new identity is drawn once per dialog, before the user has chosen anything.
    auto file = file_;
    const std::string provider = provider_, identity = NewIdentity();
    // Gives an empty list when the dialog is gone or no friends were edited, and Finish then
    // changes no friendships.
    auto marks = [self] {
        const FriendMarks* edited = self ? self->EditedFriends() : nullptr;
        return edited ? *edited : FriendMarks{};
    };
    d->onChoose = [file, self, done, marks](const ProviderAccount& a) {
        // marks() runs while the job is being built, on the calling thread and before Close, so
        // the worker never touches the dialog. With create false, an account no longer in the
        // store is refused.
        file->Post([a, done, friends = marks()](LocalCloudFile& f) { Finish(f, a, false, done, friends); });
        Close(self);
    };
    d->onCreate = [file, self, done, provider, identity, marks](const std::string& name) {
        ProviderAccount a{provider, identity, name, {}};
        // Create is true here, as the fresh identity normally has no account yet.
        file->Post([a, done, friends = marks()](LocalCloudFile& f) { Finish(f, a, true, done, friends); });
        Close(self);
    };
    d->onCancel = [self, done]() mutable {
        done.SetCanceled();
        Close(self);
    };
    // Shown only once the three callbacks are set, so no choice can come before its handler.
    d->Show(Heading(), accounts);
}

void LocalSignInProvider::SignOut() {
    Close(dialog_);
    // Remembering an empty identity clears the stored one. As jobs run in order, a sign-in already
    // queued is finished first and then forgotten.
    file_->Post([provider = provider_](LocalCloudFile& f) {
        if (f.IsUsable()) f.accounts().Remember(provider, {});
    });
}

Task<std::vector<std::string>> LocalSignInProvider::FriendIdentities(int limit) {
    TaskSource<std::vector<std::string>> done;
    // The check applies only if the last sign-in named permissions: none at all or a list with
    // "user_friends" passes, while just "email" is refused.
    if (!asked_.empty() && std::find(asked_.begin(), asked_.end(), "user_friends") == asked_.end()) {
        done.SetError("The user_friends permission was not granted");
        return done.GetTask();
    }
    // Zero or less is an empty answer and not an error. It also keeps negative limits from
    // becoming huge in the size_t casts below.
    if (limit < 1) {
        done.SetResult({});
        return done.GetTask();
    }
    if (scripted_) {
        std::vector<std::string> friends = scriptedFriends_;
        // Five scripted friends with a limit of 3 give the first three.
        if (friends.size() > size_t(limit)) friends.resize(size_t(limit));
        done.SetResult(std::move(friends));
        return done.GetTask();
    }
    file_->Post([provider = provider_, limit, done](LocalCloudFile& f) {
        if (!f.IsUsable()) return void(done.SetError(kUnavailable));
        auto me = f.accounts().Remembered(provider);
        if (!me) return void(done.SetError("No account is signed in with this provider"));
        // Tells a failed read from an account that has no friends, as both could come back as an
        // empty list.
        bool failed = false;
        auto friends = f.accounts().ProviderFriends(provider, me->identity, limit, failed);
        if (failed) return void(done.SetError("The friend list could not be read"));
        done.SetResult(std::move(friends));
    });
    return done.GetTask();
}

std::string LocalSignInProvider::NewIdentity() const {
    return RandomId::Digits(provider_ == Providers::kFacebook ? 15 : 21);
}

std::string LocalSignInProvider::Heading() const {
    if (provider_ == Providers::kFacebook) return "Facebook account";
    if (provider_ == Providers::kGoogle) return "Google account";
    // Any other provider shows its own id, so "demo" gives "demo account".
    return provider_ + " account";
}

}  // namespace engine::online
