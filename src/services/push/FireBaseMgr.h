#pragma once
// Push registration: once the application object's push event has run
// (InitFirebaseDelegate, then OnInitializeFireBaseMessenger), the device's messaging token
// is sent to the maker's service, once per run, as soon as both the token and the maker
// user id (SetupInfo) are there. Each push message that arrives while the game runs raises
// MessageNotifyEvent with its body.
//
// The token identifies the device to whoever sends pushes: log lines carry only its first
// characters (MaskToken), never the whole of it.
//
// A persistent single instance in the Game scene, listening to the push event through the
// BasicEventListener on its own object (pushEventListener), from its first frame on (the push
// event comes only once the campaign has moved on). Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/online/Messaging.h"
#include "shell/events/EventChannels.h"
#include "shell/orvane/GameInfo.h"
#include "shell/utilities/SingletonPersistent.h"

namespace Orvane::SDK {

class DeviceInfo;

class FireBaseMgr : public Orvane::Utilities::SingletonPersistent<FireBaseMgr> {
    DG_COMPONENT("FireBaseMgr")
public:
    static constexpr std::string_view TAG = "[FIREBASE]";
    static constexpr const char* PUSH_REGISTER_API = "player/push/registration";
    static constexpr size_t TOKEN_SHOWN = 6;  // characters of the token a log line may carry

    std::shared_ptr<StringEvent> MessageNotifyEvent;
    engine::Ref<BasicEventListener> pushEventListener;

    template <class V>
    void Fields(V& v) {
        v("MessageNotifyEvent", MessageNotifyEvent);
        v("pushEventListener", pushEventListener);
    }

    void Start() override;
    void OnDestroy() override;

    void SetupInfo(const GameInfo& info, const std::string& ovUid);
    void InitFirebaseDelegate();
    void OnInitializeFireBaseMessenger();

    void OnTokenReceived(const std::string& receivedToken);
    void OnMessageReceived(const engine::online::Messaging::Message& message);

    bool IsSetUp() const { return isSetUp; }
    bool IsInitCall() const { return isInitCall; }
    bool IsRegistered() const { return registered; }
    const std::string& Token() const { return token; }
    // The device described in the registration; the game's by default (tests set their own).
    void SetDeviceInfo(DeviceInfo* info) { device = info; }

    // What a log line may show of a token: its first characters and its length.
    static std::string MaskToken(std::string_view token);

private:
    engine::Routine StartRegisterPN();

    std::optional<GameInfo> gameInfo;
    std::string token;
    std::string ovuid;
    bool isSetUp = false;
    bool isInitCall = false;
    bool registered = false;
    int subscription = 0;
    DeviceInfo* device = nullptr;
};

}  // namespace Orvane::SDK
