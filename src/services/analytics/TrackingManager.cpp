/*
 * Queues analytics events in two channels, main and cross-promotion, and sends them in batches
 * from coroutines. A new event either starts a sender at once, when a full batch is waiting, or
 * starts a countdown that forces one later. Event and impression calls from other threads go
 * through a locked inbox, which Update empties on the main thread, so the queues have no lock of
 * their own. Only the main queue is saved on pause and quit, and it is read back at its first use.
 * Impressions bypass the queues and are posted one by one with a limited number of attempts.
 */
#include "services/analytics/TrackingManager.h"

#include <charconv>
#include <mutex>
#include <utility>

#include "engine/platform/AppEvents.h"
#include "engine/platform/DeviceFacts.h"
#include "services/analytics/TrackingQueueImage.h"
#include "services/endpoints/MakerEndpoints.h"
#include "services/identity/DeviceInfo.h"
#include "services/identity/OrvaneSDK.h"
#include "shell/orvane/JsonRecord.h"
#include "shell/orvane/Logger.h"
#include "shell/orvane/OfflineData.h"
#include "shell/orvane/Utils.h"

DG_REGISTER_COMPONENT(Orvane::SDK::TrackingManager)

namespace Orvane::SDK {

namespace {

// Calls made off the main thread, waiting for the tracker's next frame.
struct Inbox {
    std::mutex mu;
    std::vector<std::function<void(TrackingManager&)>> calls;
};

Inbox& Handoff() {
    static Inbox* inbox = new Inbox();  // never destroyed: other threads may post during exit
    return *inbox;
}

void Post(std::function<void(TrackingManager&)> call) {
    Inbox& in = Handoff();
    std::lock_guard<std::mutex> lock(in.mu);
    in.calls.push_back(std::move(call));
}

// Clears the flag when the scope ends, so the early ends of a coroutine, and its destruction while
// suspended, release it too. It holds a reference, so the flag must outlive it.
struct Busy {
    bool& flag;
    ~Busy() { flag = false; }
};

// The value to sum of an app event: the value when it reads whole as a number.
std::optional<double> NumberOf(const std::string& text) {
    // "12.5" gives 12.5, while "12px" and an empty text give no number: the parse has to succeed
    // and reach the last character.
    if (text.empty()) return std::nullopt;
    double d = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return d;
}

}  // namespace

void TrackingManager::Awake() {
    SingletonPersistentAutoCreate::Awake();
    if (!claimed()) return;
    // The thread that runs Awake counts as the main one from here on. Until then OnMainThread
    // accepts any caller.
    mainThread = std::this_thread::get_id();
    if (cfgId.empty()) cfgId = OfflineData::GetString(CFGID_KEY, DEFAULT_CFGID);
    GenerateUID();
}

bool TrackingManager::OnMainThread() const {
    return mainThread == std::thread::id() || std::this_thread::get_id() == mainThread;
}

void TrackingManager::Update() {
    std::vector<std::function<void(TrackingManager&)>> calls;
    {
        Inbox& in = Handoff();
        std::lock_guard<std::mutex> lock(in.mu);
        // The calls are swapped out and run after the lock is released. A call that posts again
        // would otherwise lock the same mutex twice; now its post simply waits for the next
        // Update.
        calls.swap(in.calls);
    }
    for (auto& call : calls) call(*this);
}

void TrackingManager::OnApplicationPause(bool paused) {
    if (paused) {
        startPauseTime = Now();
        SaveTrackingEvents();
        return;
    }
    // The session is settled before anything is sent. Events already queued keep the session id
    // they were made with.
    GenerateUID();
    FBAppActive(nullptr);
    StartCheckSendEvents(true);
    StartCheckSendXPromoEvents(true);
}

void TrackingManager::OnApplicationQuit() {
    // A desktop app is closed rather than paused: the queue must outlive the run here too.
    SaveTrackingEvents();
    SingletonPersistentAutoCreate::OnApplicationQuit();
}

DeviceInfo& TrackingManager::Device() const { return device ? *device : *DeviceInfo::Instance(); }

void TrackingManager::SetOVUID(std::string uid) {
    ovUID = std::move(uid);
    // Senders give up while there is no user id and leave their events queued, so its arrival
    // forces both channels to try again.
    StartCheckSendEvents(true);
    StartCheckSendXPromoEvents(true);
}

void TrackingManager::GenerateUID() {
    const auto now = Now();
    // The first call finds no id and makes one. Later a new session starts only when the time
    // since the last stored pause is longer than the limit; a shorter break keeps the id.
    if (id.empty() || now - startPauseTime > std::chrono::seconds(MAX_SESSION_INTERRUPTED_TIME)) {
        id = engine::DeviceFacts::NewUuid();
        startPauseTime = now;
    }
}

TrackingEvent TrackingManager::MakeEvent(const std::string& eventName, const std::string& eventValue,
                                         const std::string& level) {
    TrackingEvent e;
    e.eventName = eventName;
    e.value = eventValue;
    e.timeInMs = std::chrono::duration_cast<std::chrono::milliseconds>(Now().time_since_epoch()).count();
    e.id = id;
    e.cfgId = cfgId;
    // Build version "1.4.0" with number "27" gives "1.4.0-27"; before the settings are there it is
    // a lone "-".
    e.appVersion = gameInfo ? gameInfo->buildVersion + "-" + gameInfo->buildNumber : std::string("-");
    e.level = level;
    return e;
}

void TrackingManager::SendEvent(const std::string& eventName, const std::string& eventValue,
                                const std::string& level) {
    if (!OnMainThread()) {
        // The event is built when Update runs the call, so its time and session id are those of
        // that moment, not of the posting thread's call.
        SendEventFromAnyThread(eventName, eventValue, level);
        return;
    }
    SendFBEvent(eventName, eventValue);
    std::deque<TrackingEvent>& q = Queue(main);
    q.push_back(MakeEvent(eventName, eventValue, level));
    // A full queue gives up its oldest event, never the new one.
    if (q.size() > MAX_QUEUE) q.pop_front();
    StartCheckSendEvents(false);
}

void TrackingManager::SendCrossPromoEvent(const std::string& eventName, const std::string& eventValue,
                                          const std::string& level) {
    if (!OnMainThread()) {
        Post([=](TrackingManager& t) { t.SendCrossPromoEvent(eventName, eventValue, level); });
        return;
    }
    SendFBEvent(eventName, eventValue);
    xPromo.queue.push_back(MakeEvent(eventName, eventValue, level));
    StartCheckSendXPromoEvents(false);
}

void TrackingManager::SendEventFromAnyThread(std::string eventName, std::string eventValue,
                                             std::string level) {
    Post([n = std::move(eventName), v = std::move(eventValue), l = std::move(level)](TrackingManager& t) {
        t.SendEvent(n, v, l);
    });
}

void TrackingManager::SendImpressionFromAnyThread(TrackingImpressionEvent eventData) {
    Post([e = std::move(eventData)](TrackingManager& t) { t.SendImpressionData(e); });
}

void TrackingManager::SendImpressionData(TrackingImpressionEvent eventData) {
    if (!OnMainThread()) {
        SendImpressionFromAnyThread(std::move(eventData));
        return;
    }
    // The event is moved into the coroutine's own parameter, so it stays alive across the waits
    // for the network.
    StartRoutine(SendingImpression(std::move(eventData)));
}

void TrackingManager::FBAppActive(std::function<void()> callback) {
    if (!engine::AppEvents::IsInitialized()) {
        engine::AppEvents::Init([callback] {
            engine::AppEvents::ActivateApp();
            if (callback) callback();
        });
        return;
    }
    engine::AppEvents::ActivateApp();
    if (callback) callback();
}

void TrackingManager::SendFBEvent(const std::string& eventName, const std::string& eventValue) {
    // Before the service is initialized the event is not passed to it and not kept for later; the
    // tracker's own queue is unaffected.
    if (engine::AppEvents::IsInitialized()) engine::AppEvents::LogAppEvent(eventName, NumberOf(eventValue));
}

// ---- queues and sending ----

std::deque<TrackingEvent>& TrackingManager::Queue(Channel& c) {
    // Gives the channel's queue and, for the main channel, reads the saved events in on the first
    // call. Code that needs the main queue goes through here, or it could miss what an earlier run
    // left.
    if (c.crossPromo || queueLoaded) return c.queue;
    // Set before the load, so a save that cannot be read is logged once and not tried again in
    // this run.
    queueLoaded = true;
    if (!Utils::IsSaveFileExist(TRACKING_SAVE)) return c.queue;
    std::string why;
    std::optional<std::vector<TrackingEvent>> saved;
    if (auto image = Utils::LoadFile(TRACKING_SAVE, {}, &why))
        saved = TrackingQueueImage::FromImage(*image, &why);
    if (!saved) {
        Logger::Error(why);
        return c.queue;
    }
    // Saved events come first; anything queued before the load stays behind them.
    size_t skip = saved->size() > MAX_QUEUE ? saved->size() - MAX_QUEUE : 0;
    // Only the newest saved events are taken: with a limit of 100 and 120 saved, skip is 20. The
    // trim below then drops from the front, so saved events go before ones queued in this run.
    c.queue.insert(c.queue.begin(), saved->begin() + static_cast<std::ptrdiff_t>(skip), saved->end());
    while (c.queue.size() > MAX_QUEUE) c.queue.pop_front();
    return c.queue;
}

const std::deque<TrackingEvent>& TrackingManager::GetQueue() { return Queue(main); }

void TrackingManager::SaveTrackingEvents() {
    // Going through Queue loads the old save first. Without that, an early pause would find an
    // empty queue and delete events that were never read.
    std::deque<TrackingEvent>& q = Queue(main);
    if (q.empty() && main.inFlight.empty()) {
        Utils::DeleteSaveFile(TRACKING_SAVE);
        return;
    }
    // A batch still on its way is kept too: the app may end before its answer comes.
    std::vector<TrackingEvent> all(main.inFlight.begin(), main.inFlight.end());
    // The batch on its way was taken from the front of the queue, so it is written ahead of the
    // rest.
    all.insert(all.end(), q.begin(), q.end());
    if (!Utils::SaveFile(TrackingQueueImage::ToImage(all), TRACKING_SAVE))
        Logger::Error("[TrackingEvents]: cannot write " + std::string(TRACKING_SAVE));
}

std::string TrackingManager::GenerateTrackingData(const std::vector<TrackingEvent>& events) {
    return JsonRecord::ToText(MakeMessage(events));
}

TrackingMessage TrackingManager::MakeMessage(const std::vector<TrackingEvent>& events) {
    DeviceInfo& info = Device();
    TrackingMessage m;
    m.bundleId = engine::DeviceFacts::PackageId();
    m.country = info.Country();
    m.device = info.DeviceModel();
    m.platform = info.Platform();
    m.ovUid = info.OVUID();
    m.osVersion = info.OsVersion();
    m.subMessages = events;
    return m;
}

void TrackingManager::StartCheckSendEvents(bool forceSendAll) { StartCheckSend(main, forceSendAll); }

void TrackingManager::StartCheckSendXPromoEvents(bool forceSendAll) { StartCheckSend(xPromo, forceSendAll); }

void TrackingManager::StartCheckSend(Channel& c, bool forceSendAll) {
    std::deque<TrackingEvent>& q = Queue(c);
    if (q.size() >= MAX_EVENTS || forceSendAll) {
        // A running sender keeps taking batches until the queue is empty, so it will reach these
        // events too and a second one is not started.
        if (c.sending) return;
        if (c.countdown.IsRunning()) StopRoutine(c.countdown);
        c.countdown = {};
        StartRoutine(StartSendingEvents(c));
    } else if (!c.countdown.IsRunning() && !q.empty()) {
        c.countdown = StartRoutine(CountDown(c));
    }
}

engine::Routine TrackingManager::CountDown(Channel& c) {
    co_await engine::WaitRealSeconds(WAITING_TIME);
    c.countdown = {};  // forgotten first, so the forced check does not stop this very routine
    StartCheckSend(c, true);
}

engine::Routine TrackingManager::StartSendingEvents(Channel& c) {
    // Both early exits come before any event leaves the queue and before the sending flag is set,
    // so nothing is lost and a later check can start again.
    if (ovUID.empty()) {
        Logger::Info("Don't have ovUID");
        co_return;
    }
    if (!gameInfo) {
        Logger::Error("no service settings yet; the events wait");
        co_return;
    }
    c.sending = true;
    Busy busy{c.sending};
    const bool online = OrvaneSDK::IsInternetConnected();
    if (!online) Logger::Error("Cannot send event when you're offline");
    std::deque<TrackingEvent>& q = Queue(c);
    // The connection is checked once per run of this routine. If a batch held 10, 25 queued events
    // would go out as 10, 10 and 5, with a pause of 1 s between them.
    while (online && !q.empty()) {
        std::vector<TrackingEvent> batch;
        while (batch.size() < MAX_EVENTS && !q.empty()) {
            batch.push_back(std::move(q.front()));
            q.pop_front();
        }
        co_await SendingEvent(c, std::move(batch));
        // A batch that met an error is back in the queue by now, so the loop pauses and tries it
        // again instead of ending.
        if (q.empty()) break;
        if (c.crossPromo)
            co_await engine::WaitSeconds(1);
        else
            co_await engine::WaitRealSeconds(1);
    }
}

engine::Routine TrackingManager::SendingEvent(Channel& c, std::vector<TrackingEvent> batch) {
    const TrackingMessage body = MakeMessage(batch);
    WebRequest request = c.crossPromo ? MakerEndpoints::XPromoEvents(*gameInfo, body)
                                      : MakerEndpoints::TrackingEvents(*gameInfo, body);
    // A copy, because the batch itself is needed again if the request fails. SaveTrackingEvents
    // reads this one while the answer is pending.
    c.inFlight = batch;
    struct Landed {
        std::vector<TrackingEvent>& inFlight;
        // Runs on each way out, also when the coroutine is destroyed during the wait, so a
        // finished batch is not saved again as still on its way.
        ~Landed() { inFlight.clear(); }
    } landed{c.inFlight};
    co_await request.Send();
    if (request.isNetworkError() || request.isHttpError()) {
        Logger::Error(std::to_string(request.responseCode()) + " - Send event Error: " + request.error());
        std::deque<TrackingEvent>& q = Queue(c);
        // The events go to the back, behind those queued meanwhile; their own time stamps still
        // tell when they happened.
        for (TrackingEvent& e : batch) q.push_back(std::move(e));
    } else if (request.responseCode() == 200) {
        Logger::Info("Send Event successful");
    } else {
        // An answer that is neither an error nor 200 is only logged; its events are not queued
        // again.
        Logger::Warning("Server response with code : " + std::to_string(request.responseCode()));
    }
    request.Dispose();
}

// Impressions are neither queued nor saved: without settings, or once the attempts are used up,
// this one is dropped after logging.
engine::Routine TrackingManager::SendingImpression(TrackingImpressionEvent eventData) {
    if (!gameInfo) {
        Logger::Error("no service settings yet; the impression is not reported");
        co_return;
    }
    for (int attempt = 0; attempt < IMPRESSION_ATTEMPTS; ++attempt) {
        // Each attempt builds a new request, and a failed one is followed by the next without a
        // pause.
        WebRequest request = MakerEndpoints::Impression(*gameInfo, eventData);
        co_await request.Send();
        if (MakerEndpoints::IsOk(request)) {
            Logger::Info("Sending Impression Successful");
            co_return;
        }
        if (request.isNetworkError() || request.isHttpError())
            Logger::Error(std::to_string(request.responseCode()) + " - Send event Error: " + request.error());
        else
            Logger::Warning("Server response with code : " + std::to_string(request.responseCode()));
    }
}

}  // namespace Orvane::SDK
