#pragma once
// The install-attribution client (engine/online AttributionClient): when the device is
// online it connects (which reports the install or the session start) and subscribes, once
// per run, to the ad mediation's impression revenue. Init runs at start-up and again when
// the connection comes back; a return from the background connects again when online.
// Creates itself on first use; the Game scene holds one with the key.
#include <string>

#include "engine/core/TypeRegistry.h"
#include "shell/utilities/SingletonPersistentAutoCreate.h"

namespace engine::online {
class AttributionClient;
}

class OrvaneTenjin : public Orvane::Utilities::SingletonPersistentAutoCreate<OrvaneTenjin> {
    DG_COMPONENT("OrvaneTenjin")
public:
    // A setting of the build: 32 upper-case letters and digits.
    std::string tenjinAPIKey;
    bool isSubscribed = false;

    template <class V>
    void Fields(V& v) {
        v("tenjinAPIKey", tenjinAPIKey);
    }

    void OnApplicationPause(bool paused) override;

    void Init();
    void ConnectTenjin();
    void SubscribeMopub();
    engine::online::AttributionClient& getTenjinInstance() const;

    // Whether the device is online; the maker SDK's check unless a test says otherwise.
    static void SetOnlineCheck(bool (*check)());

private:
    static bool IsOnline();
    static inline bool (*onlineCheck)() = nullptr;
};
