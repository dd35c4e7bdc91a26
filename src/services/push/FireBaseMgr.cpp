/*
 * Receives push messages and registers the device's push token with the maker's service. The
 * listener's Response event subscribes to messaging and starts StartRegisterPN, which waits until
 * SetupInfo has run and OnTokenReceived has stored a token, in either order. It then sends one
 * request built from both. Incoming messages take a separate path, through OnMessageReceived to
 * MessageNotifyEvent.
 */
#include "services/push/FireBaseMgr.h"

#include "engine/platform/DeviceFacts.h"
#include "services/endpoints/MakerEndpoints.h"
#include "services/identity/DeviceInfo.h"
#include "shell/orvane/Logger.h"

namespace Orvane::SDK {

DG_REGISTER_COMPONENT(FireBaseMgr)

void FireBaseMgr::Start() {
    if (!claimed()) return;
    if (pushEventListener) {
        // The callback can outlast this component, so it holds a Ref and checks it before each
        // use.
        engine::Ref<FireBaseMgr> self(this);
        pushEventListener->Response.Add([self] {
            if (!self) return;
            self->InitFirebaseDelegate();
            self->OnInitializeFireBaseMessenger();
        });
    }
}

void FireBaseMgr::OnDestroy() {
    if (subscription) engine::online::Messaging::Unsubscribe(subscription);
    // Zero means not subscribed, which is also what InitFirebaseDelegate tests.
    subscription = 0;
}

std::string FireBaseMgr::MaskToken(std::string_view t) {
    // Shows at most a quarter of the token: no more than 5 of 20 characters, and none of a token
    // shorter than 4.
    const std::string shown(t.substr(0, std::min(TOKEN_SHOWN, t.size() / 4)));
    return shown + "... (" + std::to_string(t.size()) + " characters)";
}

void FireBaseMgr::SetupInfo(const GameInfo& info, const std::string& ovUid) {
    // The first call wins; later ones change nothing.
    if (isSetUp) return;
    gameInfo = info;
    ovuid = ovUid;
    // Set after the fields, as StartRegisterPN relies on it before it dereferences gameInfo.
    isSetUp = true;
    Logger::Info("Setting Up done", TAG);
}

void FireBaseMgr::InitFirebaseDelegate() {
    // A repeated Response event must not subscribe twice, or each message would be handled twice.
    if (subscription) return;
    engine::Ref<FireBaseMgr> self(this);
    subscription = engine::online::Messaging::Subscribe(
        [self](const std::string& t) {
            if (self) self->OnTokenReceived(t);
        },
        [self](const engine::online::Messaging::Message& m) {
            if (self) self->OnMessageReceived(m);
        });
}

void FireBaseMgr::OnInitializeFireBaseMessenger() {
    // Keeps repeated events from starting a second registration; the flag stays set even if the
    // request fails.
    if (isInitCall) return;
    isInitCall = true;
    StartRoutine(StartRegisterPN());
}

void FireBaseMgr::OnTokenReceived(const std::string& receivedToken) {
    Logger::Info("Received Registration Token: " + MaskToken(receivedToken), TAG);
    token = receivedToken;
}

void FireBaseMgr::OnMessageReceived(const engine::online::Messaging::Message& message) {
    // The lines below dereference the notification, so a message without one ends here and raises
    // no event.
    if (!message.notification) {
        Logger::Error("the message from " + message.from + " has no notification part",
                      "[OnMessageReceived]");
        return;
    }
    Logger::Info("Received a new message from: " + message.from, TAG);
    Logger::Info("Title: " + message.notification->title, TAG);
    Logger::Info("Body: " + message.notification->body, TAG);
    if (MessageNotifyEvent) MessageNotifyEvent->Raise(message.notification->body);
}

engine::Routine FireBaseMgr::StartRegisterPN() {
    Logger::Info("StartRegisterPN", TAG);
    // There is no time limit: without a token or SetupInfo the routine stays here and sends
    // nothing.
    co_await engine::WaitUntil{[this] { return isSetUp && !token.empty(); }};
    Logger::Info("StartRegisterPN-----", TAG);
    DeviceInfo& info = device ? *device : *DeviceInfo::Instance();
    PushRegisterParams body;
    body.token = token;
    body.ovUid = ovuid;
    body.bundleId = engine::DeviceFacts::PackageId();
    body.country = info.Country();
    WebRequest request = MakerEndpoints::PushRegistration(*gameInfo, body);
    co_await request.Send();
    if (request.isNetworkError() || request.isHttpError()) {
        Logger::Info("Requesting failed: " + request.error(), TAG);
    } else if (request.responseCode() != 200) {
        // Only 200 counts as registered; another status without an error is just logged.
        Logger::Info("Response code: " + std::to_string(request.responseCode()), TAG);
    } else {
        registered = true;
        Logger::Info("Register Successful", TAG);
    }
}

}  // namespace Orvane::SDK
