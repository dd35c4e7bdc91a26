/*
 * Runs the version check as one routine: a single request, then a comparison of two parsed build
 * numbers. The result and the done flag are set together at the very end, so each early exit
 * leaves the check open to be started again.
 */
#include "services/push/NewVersionChecker.h"

#include "engine/platform/DeviceFacts.h"
#include "services/endpoints/MakerEndpoints.h"
#include "shell/orvane/Logger.h"

namespace Orvane::SDK {

DG_REGISTER_COMPONENT(NewVersionChecker)

void NewVersionChecker::StartCheckingNewVersion(const GameInfo& gameInfo) {
    if (IsChecking() || isNewVersionChecked) return;
    checkingCoroutine = StartRoutine(CheckingNewVersion(gameInfo));
}

// gameInfo is a copy, because the routine resumes after the caller's reference may be gone.
engine::Routine NewVersionChecker::CheckingNewVersion(GameInfo gameInfo) {
    WebRequest request =
        MakerEndpoints::BuildCheck(gameInfo, VersionData{engine::DeviceFacts::PackageId(), "android"});
    co_await request.Send();
    if (request.isNetworkError() || request.isHttpError()) {
        Logger::Error("Error: " + request.error());
        co_return;
    }
    if (request.responseCode() != 200) co_return;
    std::string why;
    auto reply = MakerEndpoints::ParseResponseData(request.text(), &why);
    if (!reply) {
        Logger::Error(why, TAG);
        co_return;
    }
    Logger::Info("Response data: " + request.text() + " vs data: " + reply->message, TAG);
    auto newest = MakerEndpoints::ParseBuildNumber(*reply);
    auto running = MakerEndpoints::ParseBuildNumber(ResponseData{gameInfo.buildNumber});
    if (!newest || !running) co_return;
    // Strictly less: a store build equal to the running one is not new.
    hasNewBuildVersion = *running < *newest;
    isNewVersionChecked = true;
}

}  // namespace Orvane::SDK
