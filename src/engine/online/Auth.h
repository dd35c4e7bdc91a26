#pragma once
// The authentication service of one cloud app: who is signed in there, and signing in with a
// provider's credential.
//
//  - SignInWithCredential: the identity's user becomes the current user; an identity that
//    no user holds makes a new user (a 28-character random id) with the credential's profile.
//  - LinkWithCredential: adds the identity to the current user. Faulted when nobody is
//    signed in, when the identity belongs to another user, or when the user already has an
//    identity of that provider.
//  - SignOut: at once, nobody is signed in; requests made before it still act for the user.
//
// The current user changes on the main thread, just before the task that changed it shows
// its end; stateChanged is raised then (and on SignOut). Main thread only.
#include <string>

#include "engine/core/Multicast.h"
#include "engine/online/AuthUser.h"
#include "engine/online/Credential.h"
#include "engine/online/FaultInjector.h"
#include "engine/online/Task.h"

namespace engine::online {

class Auth {
public:
    virtual ~Auth() = default;

    virtual Task<AuthUser> SignInWithCredential(const Credential& credential) = 0;
    virtual Task<AuthUser> LinkWithCredential(const Credential& credential) = 0;
    virtual void SignOut() = 0;
    // Null when nobody is signed in.
    virtual const AuthUser* CurrentUser() const = 0;
    // For this app's database: the user its requests act for.
    virtual AuthSession CurrentSession() const = 0;

    std::string UserId() const { return CurrentUser() ? CurrentUser()->uid : std::string(); }
    std::string DisplayName() const { return CurrentUser() ? CurrentUser()->displayName : std::string(); }
    std::string PhotoUrl() const { return CurrentUser() ? CurrentUser()->photoUrl : std::string(); }

    // Raised when the current user changes.
    Multicast<> stateChanged;
    // Tests: the next sign-in or link ends as queued, without being tried.
    FaultInjector& faults() { return faults_; }

private:
    FaultInjector faults_;
};

}  // namespace engine::online
