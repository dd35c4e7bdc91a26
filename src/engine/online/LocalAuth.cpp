/*
 * Signs users in, links further credentials to them and signs them out, against the accounts kept
 * in the local cloud file. Sign-in and linking first refuse what they can at once, then post a job
 * to the file that does the account work and settles the task. A successful result carries a
 * function that puts the user into the shared State and raises stateChanged. That function holds
 * the State weakly and checks its owner, so a result that arrives after the LocalAuth is gone
 * changes nothing.
 */
#include "engine/online/LocalAuth.h"

#include "engine/online/LocalAccountStore.h"
#include "engine/online/LocalCloudFile.h"
#include "engine/online/RandomId.h"

namespace engine::online {
namespace {

constexpr const char* kUnavailable = "The authentication service is not available";
constexpr const char* kFailed = "The authentication service could not do the request";
constexpr const char* kInvalid = "The supplied credential is invalid or has expired";
constexpr const char* kInUse = "This credential is already associated with a different user account";

// A new user's id; a collision with an existing one (vanishingly rare) draws again.
std::string NewUserId(LocalAccountStore& accounts) {
    // An id is taken only when the look-up neither found a user nor failed. After eight tries
    // without one the result is empty, which the caller treats as a failure.
    for (int attempt = 0; attempt < 8; attempt++) {
        std::string uid = RandomId::UserId();
        if (uid.empty()) return {};
        bool failed = false;
        if (!accounts.LoadUser(uid, failed) && !failed) return uid;
    }
    return {};
}

}  // namespace

LocalAuth::LocalAuth(std::shared_ptr<LocalCloudFile> file, std::string appName)
    : file_(std::move(file)), app_(std::move(appName)), state_(std::make_shared<State>()) {
    state_->owner = this;
    // The restored user is in place when the constructor returns and no stateChanged is raised for
    // it, so a listener has to read CurrentUser once for the starting state.
    if (app_ == LocalAccountStore::kDefaultApp && file_->SavedDefaultSession()) {
        state_->user = file_->SavedDefaultSession()->user;
        state_->token = file_->SavedDefaultSession()->token;
    }
}

// A result function that has just locked the State can keep it alive beyond this object; the null
// owner tells it to stop.
LocalAuth::~LocalAuth() { state_->owner = nullptr; }

AuthSession LocalAuth::CurrentSession() const {
    if (!state_->user) return {};
    return {state_->user->uid, state_->token};
}

// True means that done is already settled and the caller must return its task without posting a
// job. A waiting fault comes before the check for an empty credential.
bool LocalAuth::Refused(const Credential& credential, TaskSource<AuthUser>& done) {
    if (auto fault = faults().Take()) {
        if (fault->cancel)
            done.SetCanceled();
        else
            done.SetError(fault->error);
        return true;
    }
    if (!credential.IsSet()) {
        done.SetError("The credential is empty");
        return true;
    }
    return false;
}

Task<AuthUser> LocalAuth::SignInWithCredential(const Credential& credential) {
    TaskSource<AuthUser> done;
    if (Refused(credential, done)) return done.GetTask();
    std::weak_ptr<State> weak = state_;
    // The job captures copies and the weak pointer but not this, because it may run after the
    // LocalAuth is destroyed.
    file_->Post([credential, done, weak, app = app_](LocalCloudFile& f) mutable {
        if (!f.IsUsable()) return void(done.SetError(kUnavailable));
        LocalAccountStore& accounts = f.accounts();
        // Checked before Begin, so a wrong token leaves the accounts untouched.
        if (!accounts.ProviderTokenMatches(credential.provider, credential.identity, credential.token))
            return void(done.SetError(kInvalid));
        bool failed = false;
        if (!accounts.Begin()) return void(done.SetError(kFailed));
        std::string uid = accounts.UserOfIdentity(credential.provider, credential.identity, failed);
        bool ok = !failed;
        // No user holds this identity yet, so a first sign-in creates the user and ties the
        // identity to it. The && chain stops at the first step that fails, and End is then told
        // not to keep the others.
        if (ok && uid.empty()) {
            uid = NewUserId(accounts);
            ok = !uid.empty() && accounts.CreateUser(uid, credential.displayName, credential.photoUrl) &&
                 accounts.AddIdentity(credential.provider, credential.identity, uid);
        }
        if (!accounts.End(ok)) return void(done.SetError(kFailed));
        // The user is read back after End, so the result shows what is stored, and the session is
        // opened only for a user that could be read.
        auto user = accounts.LoadUser(uid, failed);
        std::string token = user ? accounts.OpenSession(app, uid) : std::string();
        if (!user || token.empty()) return void(done.SetError(kFailed));
        // User and token are set together before stateChanged, so listeners see a matching pair;
        // they replace whoever was signed in.
        done.SetResult(*user, [weak, user = *user, token] {
            auto s = weak.lock();
            if (!s || !s->owner) return;
            s->user = user;
            s->token = token;
            s->owner->stateChanged.Invoke();
        });
    });
    return done.GetTask();
}

Task<AuthUser> LocalAuth::LinkWithCredential(const Credential& credential) {
    TaskSource<AuthUser> done;
    if (Refused(credential, done)) return done.GetTask();
    if (!state_->user) {
        done.SetError("No user is signed in");
        return done.GetTask();
    }
    std::weak_ptr<State> weak = state_;
    // The uid is copied now, so the credential goes to the user signed in at the time of the call,
    // whatever happens before the job runs.
    file_->Post([credential, done, weak, uid = state_->user->uid](LocalCloudFile& f) mutable {
        if (!f.IsUsable()) return void(done.SetError(kUnavailable));
        LocalAccountStore& accounts = f.accounts();
        if (!accounts.ProviderTokenMatches(credential.provider, credential.identity, credential.token))
            return void(done.SetError(kInvalid));
        bool failed = false;
        if (!accounts.Begin()) return void(done.SetError(kFailed));
        std::string holder = accounts.UserOfIdentity(credential.provider, credential.identity, failed);
        auto user = failed ? std::nullopt : accounts.LoadUser(uid, failed);
        // A refusal is kept apart from a failure so that the caller gets the exact reason. An
        // identity held by this user is "already linked", one held by another user is kInUse, and
        // a second identity of a provider the user already has is refused too.
        std::string refusal;
        if (!failed && !user) refusal = "The signed-in user no longer exists";
        if (!failed && user && !holder.empty())
            refusal = holder == uid ? "This credential is already linked to the user" : kInUse;
        if (!failed && user && refusal.empty())
            for (auto& p : user->providers)
                if (p == credential.provider)
                    refusal = "The user already has an account of this provider linked";
        bool ok = !failed && refusal.empty();
        if (ok) ok = accounts.AddIdentity(credential.provider, credential.identity, uid);
        // A user without a profile takes the one of the first provider that has it.
        if (ok && user->displayName.empty() && user->photoUrl.empty())
            ok = accounts.UpdateProfile(uid, credential.displayName, credential.photoUrl);
        const bool committed = accounts.End(ok);
        // A refusal also makes ok false, so it must be reported before the general failure text.
        if (!refusal.empty()) return void(done.SetError(refusal));
        if (!committed || failed) return void(done.SetError(kFailed));
        user = accounts.LoadUser(uid, failed);
        if (!user) return void(done.SetError(kFailed));
        done.SetResult(*user, [weak, user = *user] {
            auto s = weak.lock();
            // Applied only if the same user is still signed in. If A links, signs out and B signs
            // in before the result arrives, B's state stays as it is.
            if (!s || !s->owner || !s->user || s->user->uid != user.uid) return;
            s->user = user;
            s->owner->stateChanged.Invoke();
        });
    });
    return done.GetTask();
}

void LocalAuth::SignOut() {
    if (!state_->user) return;
    // The token is taken out before the state is cleared, because the job needs it to name the
    // session to close. The user is signed out here at once, without waiting for the file.
    std::string token = std::move(state_->token);
    state_->user.reset();
    state_->token.clear();
    // Only the session signed out ends: a sign-in already on its way keeps its own.
    file_->Post([app = app_, token](LocalCloudFile& f) {
        if (f.IsUsable()) f.accounts().CloseSession(app, token);
    });
    stateChanged.Invoke();
}

}  // namespace engine::online
