#pragma once
// Signing a cloud app in as an identity of a scripted local provider, for the tests of the
// online services and of the accounts built on them.
#include <gtest/gtest.h>

#include <string>

#include "engine/online/CloudApp.h"
#include "engine/online/LocalSignInProvider.h"

namespace testsupport {

// `wait(task)` runs frames until the task is done (bounded by real time). The user's id, or ""
// with a test failure added when either step fails.
template <class Wait>
std::string SignInAs(engine::online::LocalSignInProvider& provider, engine::online::CloudApp& app,
                     const std::string& identity, Wait&& wait) {
    provider.ScriptSuccess(identity, "Player " + identity);
    auto got = wait(provider.SignIn(false));
    if (!got.IsCompleted()) {
        ADD_FAILURE() << "provider sign-in: " << got.Error();
        return {};
    }
    auto user = wait(app.auth().SignInWithCredential(got.Result().credential));
    if (!user.IsCompleted()) {
        ADD_FAILURE() << "sign-in: " << user.Error();
        return {};
    }
    return user.Result().uid;
}

}  // namespace testsupport
