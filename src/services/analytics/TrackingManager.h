#pragma once
// The analytics tracker. Every part of the game reports an event with SendEvent; the
// tracker stamps it with the time, the session id, the configuration id and the
// application version, mirrors it to the social network's app events, queues it and posts
// the queue in batches of 1 to 5 to the maker's analytics endpoint:
//   - five waiting events go at once; fewer wait at most WAITING_TIME seconds of real time;
//   - nothing goes while the maker user id is unknown or the device is offline;
//   - a batch that meets a network or HTTP error goes back to the end of its queue, one
//     answered with another status is dropped.
// The main queue keeps at most MAX_QUEUE events (the oldest go first) and is kept in
// "tracking.bin" whenever the app is minimised or closed, together with a batch still on
// its way, so no event is lost across a quit; an empty queue deletes the file. A second,
// unsaved queue carries the cross-promotion events to their own endpoint, and ad
// impressions are posted one by one (at most 3 attempts).
//
// A session lasts until the app stays minimised for more than
// MAX_SESSION_INTERRUPTED_TIME seconds.
//
// Main thread, except SendEventFromAnyThread and SendImpressionFromAnyThread (and
// SendEvent and SendImpressionData called off the main thread), which hand the call to
// the main thread: the ad SDK reports impressions from a thread of its own.
#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "services/analytics/TrackingEvent.h"
#include "services/endpoints/TrackingImpressionEvent.h"
#include "services/endpoints/TrackingMessage.h"
#include "shell/orvane/GameInfo.h"
#include "shell/utilities/SingletonPersistentAutoCreate.h"

namespace Orvane::SDK {

class DeviceInfo;

class TrackingManager : public Orvane::Utilities::SingletonPersistentAutoCreate<TrackingManager> {
    DG_COMPONENT("TrackingManager")
public:
    static constexpr int MAX_SESSION_INTERRUPTED_TIME = 60;  // s
    static constexpr size_t MAX_QUEUE = 3000;
    static constexpr const char* TRACKING_SAVE = "tracking.bin";
    static constexpr double WAITING_TIME = 10.0;  // s
    static constexpr size_t MAX_EVENTS = TrackingMessage::MAX_EVENTS;
    static constexpr int IMPRESSION_ATTEMPTS = 3;
    static constexpr const char* CFGID_KEY = "CFGID";
    static constexpr const char* DEFAULT_CFGID = "localConfig";

    using Clock = std::chrono::system_clock;

    void Awake() override;
    // Runs what other threads handed over.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;

    void Initialize(const GameInfo& gameInfo) { SetGameInfo(gameInfo); }
    void SetGameInfo(const GameInfo& info) { gameInfo = info; }
    void SetCFGID(std::string id) { cfgId = std::move(id); }
    const std::string& CfgId() const { return cfgId; }
    // Stores the user id and sends everything that waits.
    void SetOVUID(std::string uid);
    const std::string& SessionId() const { return id; }

    void SendEvent(const std::string& eventName, const std::string& eventValue = {},
                   const std::string& level = {});
    void SendCrossPromoEvent(const std::string& eventName, const std::string& eventValue = {},
                             const std::string& level = {});
    void SendImpressionData(TrackingImpressionEvent eventData);
    // Safe from any thread: the call runs on the main thread, in the tracker's next frame.
    static void SendEventFromAnyThread(std::string eventName, std::string eventValue = {},
                                       std::string level = {});
    static void SendImpressionFromAnyThread(TrackingImpressionEvent eventData);

    // Initialises the app-events client when needed, tells it the app is active, then
    // runs the callback (which may be empty).
    void FBAppActive(std::function<void()> callback);
    void SendFBEvent(const std::string& eventName, const std::string& eventValue);

    void StartCheckSendEvents(bool forceSendAll);
    void StartCheckSendXPromoEvents(bool forceSendAll);
    // A new session id unless the current one is still valid.
    void GenerateUID();
    // The main queue, read from "tracking.bin" on first use.
    const std::deque<TrackingEvent>& GetQueue();
    const std::deque<TrackingEvent>& GetXPromoQueue() const { return xPromo.queue; }
    // The JSON body of one batch.
    std::string GenerateTrackingData(const std::vector<TrackingEvent>& events);
    void SaveTrackingEvents();
    bool IsSendingEvent() const { return main.sending; }

    // Where "now" comes from (tests move it); the system clock by default.
    void SetNow(std::function<Clock::time_point()> now) { nowSource = std::move(now); }
    // The device described in the batches; the game's by default.
    void SetDeviceInfo(DeviceInfo* info) { device = info; }

private:
    struct Channel {
        std::deque<TrackingEvent> queue;
        std::vector<TrackingEvent> inFlight;  // the batch being posted
        bool sending = false;
        engine::RoutineHandle countdown;
        bool crossPromo = false;
    };

    Clock::time_point Now() const { return nowSource ? nowSource() : Clock::now(); }
    DeviceInfo& Device() const;
    std::deque<TrackingEvent>& Queue(Channel& c);
    TrackingMessage MakeMessage(const std::vector<TrackingEvent>& events);
    TrackingEvent MakeEvent(const std::string& eventName, const std::string& eventValue,
                            const std::string& level);
    void StartCheckSend(Channel& c, bool forceSendAll);
    engine::Routine CountDown(Channel& c);
    engine::Routine StartSendingEvents(Channel& c);
    engine::Routine SendingEvent(Channel& c, std::vector<TrackingEvent> batch);
    engine::Routine SendingImpression(TrackingImpressionEvent eventData);
    bool OnMainThread() const;

    Channel main;
    Channel xPromo{{}, {}, false, {}, true};
    bool queueLoaded = false;
    std::string ovUID;
    std::string id;
    std::string cfgId;
    std::optional<GameInfo> gameInfo;
    Clock::time_point startPauseTime = Clock::from_time_t(946684800);  // 2000-01-01
    std::function<Clock::time_point()> nowSource;
    DeviceInfo* device = nullptr;
    std::thread::id mainThread;
};

}  // namespace Orvane::SDK
