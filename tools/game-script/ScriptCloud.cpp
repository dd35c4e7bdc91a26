/*
 * Plays another device against the local cloud: a scripted provider sign-in gives a credential,
 * the credential signs a separately named cloud app in, and a record goes under the user id that
 * comes back.
 */
#include "ScriptCloud.h"

#include "engine/online/Cloud.h"
#include "engine/online/Credential.h"
#include "engine/online/DatabasePath.h"
#include "engine/online/LocalSignInProvider.h"
#include "services/accounts/UserData.h"

namespace GameScript {

namespace {
constexpr const char* kOtherDevice = "ScriptOtherDevice";

// Keeps references across frames: both arguments must outlive the wait, as locals of the routine
// awaiting it do.
template <class T>
engine::Routine WaitFor(const engine::online::Task<T>& task, const std::function<bool()>& timedOut) {
    while (!task.IsDone() && !timedOut()) co_await engine::NextFrame();
}
}  // namespace

// `failure` is a reference used after suspensions, so the caller's string must outlive the
// routine.
engine::Routine ScriptCloud::MakeAccount(std::string provider, std::string identity, int coins,
                                         std::function<bool()> timedOut, std::string& failure) {
    using namespace engine::online;
    Cloud& cloud = Cloud::Shared();
    LocalSignInProvider signIn(cloud.file(),
                               provider == "facebook" ? Providers::kFacebook : Providers::kGoogle);
    signIn.ScriptSuccess(identity, identity);
    Task<ProviderSignIn> asked = signIn.SignIn(false);
    co_await WaitFor(asked, timedOut);
    // A time-out also ends the wait, with the task still unfinished.
    if (!asked.IsCompleted()) {
        failure = "the other device's " + provider + " sign-in as " + identity + " did not succeed";
        co_return;
    }
    CloudApp& app = cloud.App(kOtherDevice);
    Task<AuthUser> user = app.auth().SignInWithCredential(asked.Result().credential);
    co_await WaitFor(user, timedOut);
    if (!user.IsCompleted()) {
        failure = "the other device could not sign in as " + identity;
        co_return;
    }
    Orvane::Accounts::UserData record;
    record.Reset();
    record.version = 1;
    record.SetCoin(coins);
    Task<Done> put =
        app.database().SetRawJsonValue(DatabasePath::Child("users", user.Result().uid), record.ToJson());
    co_await WaitFor(put, timedOut);
    if (!put.IsCompleted()) failure = "the other device's record of " + identity + " was not written";
    // Reached after a failed write too, so the app does not stay signed in for the next account.
    app.auth().SignOut();
}

}  // namespace GameScript
