/*
 * Acts as an ad service inside the game: requests are answered after a configured delay, filled or
 * not by a random draw, and events report the outcome. Update drives everything on real time by
 * running what After put into timed_. A full-screen ad passes from a request through Answer to
 * ready, then through ShowFullScreen to FullScreenClosed. Each step that outdates earlier timers
 * raises the unit's generation, and a timer holding an older number does nothing.
 */
#include "engine/online/LocalAdNetwork.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/online/BannerAd.h"
#include "engine/online/FullScreenAd.h"
#include "engine/online/SerialWorker.h"
#include "engine/store/Preferences.h"

namespace engine::online {

DG_REGISTER_COMPONENT(LocalAdNetwork)

namespace {
constexpr const char* TAG = "[AdNetwork] ";
constexpr const char* kNotReady = "No ad is ready to show";
}  // namespace

LocalAdNetwork& LocalAdNetwork::Shared() {
    // An empty handle leads to a new network in the persistent scene, with its settings read from
    // the preferences at that moment.
    if (LocalAdNetwork* n = shared_.Get()) return *n;
    World* world = World::Get();
    assert(world && "the ad network lives in a world");
    Object* o = Object::Create("AdNetwork", world->persistentScene());
    LocalAdNetwork* n = o->AddComponent<LocalAdNetwork>();
    n->settings_ = AdNetworkSettings::FromPreferences(Preferences::Shared());
    shared_ = Ref<LocalAdNetwork>(n);
    return *n;
}

LocalAdNetwork* LocalAdNetwork::Existing() { return shared_.Get(); }

FullScreenAd* LocalAdNetwork::shownAd() const { return shown_.Get(); }

LocalAdNetwork::~LocalAdNetwork() = default;

void LocalAdNetwork::OnDestroy() {
    // The thread's listeners belong to objects that go with this world: none may be called
    // once it has gone.
    {
        std::lock_guard<std::mutex> lock(threadMu_);
        threadListeners_.clear();
    }
    worker_.reset();
    // The ad may be destroyed after the network, and its OnDestroy would then call a handler that
    // holds a pointer to it.
    if (FullScreenAd* ad = shown_.Get()) ad->onClose = nullptr;
}

void LocalAdNetwork::Update() {
    // Zero means no set-up is pending, so the event is raised once, on the step from 1 to 0.
    // initialized_ is set first, so a listener already sees the finished state.
    if (setupFramesLeft_ > 0 && --setupFramesLeft_ == 0) {
        initialized_ = true;
        Log::Info(std::string(TAG) + "set-up done");
        OnSdkInitialized.Invoke();
    }
    RunDue();
    UpdateBannerView();
    // The refresh waits while the banner is not shown or its unit has a request under way, so
    // refreshes do not overlap.
    if (bannerLoaded_ && bannerAutorefresh_ && IsBannerShown() &&
        Time::realtimeSinceStartup() >= bannerRefreshAt_ && !UnitFor(bannerUnit_, AdFormat::Banner).loading)
        RefreshBanner();
}

void LocalAdNetwork::InitializeSdk(const std::string& anyAdUnitId) {
    if (initialized_ || setupFramesLeft_ > 0) return;
    Log::Info(std::string(TAG) + "set-up begins for " + anyAdUnitId);
    // At least one frame, so OnSdkInitialized comes from a later Update and not from inside this
    // call, even when the setting is 0.
    setupFramesLeft_ = std::max(1, settings_.setupFrames);
}

void LocalAdNetwork::LoadPluginsForAdUnits(const std::vector<std::string>& adUnitIds) {
    for (const std::string& u : adUnitIds)
        if (std::find(adapterUnits_.begin(), adapterUnits_.end(), u) == adapterUnits_.end())
            adapterUnits_.push_back(u);
}

std::string LocalAdNetwork::AdapterConfigurationText() const {
    std::string text = std::string(kNetworkName) + " adapter 1.0 (local test ads)";
    text += initialized_ ? ", set up" : ", not set up";
    for (const std::string& u : adapterUnits_) text += "\n  unit " + u;
    return text;
}

AdBehaviour& LocalAdNetwork::Behaviour(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return settings_.banner;
        case AdFormat::Interstitial:
            return settings_.interstitial;
        case AdFormat::RewardedVideo:
            break;
    }
    return settings_.rewardedVideo;
}

void LocalAdNetwork::SetBehaviour(AdFormat format, const AdBehaviour& behaviour) {
    Behaviour(format) = behaviour;
}

LocalAdNetwork::Unit& LocalAdNetwork::UnitFor(const std::string& adUnitId, AdFormat format) {
    // The first call for an id fixes its format. A later call with another format gets the same
    // unit unchanged, and ShowFullScreen turns down a format that does not match.
    auto [it, made] = units_.try_emplace(adUnitId);
    if (made) it->second.format = format;
    return it->second;
}

void LocalAdNetwork::After(double seconds, std::function<void()> fn) {
    // A negative delay counts as zero, and even then fn waits for RunDue.
    timed_.push_back({Time::realtimeSinceStartup() + std::max(0.0, seconds), std::move(fn)});
}

void LocalAdNetwork::RunDue() {
    const double now = Time::realtimeSinceStartup();
    // What runs may schedule more: take the due ones out first, in the order they were made.
    std::vector<Timed> due;
    for (auto it = timed_.begin(); it != timed_.end();) {
        if (it->at <= now) {
            due.push_back(std::move(*it));
            it = timed_.erase(it);
        } else {
            ++it;
        }
    }
    // Work scheduled from in here lands in timed_ and not in due, so a zero delay that schedules
    // itself again cannot keep this loop going.
    for (Timed& t : due) t.fn();
}

void LocalAdNetwork::Answer(const std::string& adUnitId, AdFormat format, std::function<void(bool)> fn) {
    Unit& u = UnitFor(adUnitId, format);
    u.loading = true;
    // The callback below keeps this number and compares it when the answer is due.
    const int generation = ++u.generation;
    requests_.push_back({format, adUnitId, Time::realtimeSinceStartup()});
    const AdBehaviour& b = Behaviour(format);
    // The draw is at least 0 and below 1, so a fillRate of 1 fills every request and 0 fills none.
    // It is made at request time, so a later SetBehaviour does not alter this result.
    const bool filled = std::uniform_real_distribution<double>(0, 1)(random_) < b.fillRate;
    After(b.loadLatencySeconds, [this, adUnitId, generation, filled, fn = std::move(fn)] {
        Unit& unit = units_[adUnitId];
        // The unit has moved on since the request, so its loading flag belongs to newer work and
        // is left alone.
        if (unit.generation != generation) return;
        unit.loading = false;
        fn(filled);
    });
}

void LocalAdNetwork::Expire(const std::string& adUnitId) {
    auto it = units_.find(adUnitId);
    // Only an ad that is ready and not on screen can expire; for others the call does nothing.
    if (it == units_.end() || !it->second.ready || it->second.showing) return;
    it->second.ready = false;
    // Voids the lifetime timer set at loading, so an ad expired early is not expired a second time
    // by it.
    it->second.generation++;
    if (it->second.format == AdFormat::Interstitial)
        OnInterstitialExpired.Invoke(adUnitId);
    else if (it->second.format == AdFormat::RewardedVideo)
        OnRewardedVideoExpired.Invoke(adUnitId);
}

// ---- interstitials and reward videos

void LocalAdNetwork::RequestInterstitialAd(const std::string& adUnitId) {
    Unit& u = UnitFor(adUnitId, AdFormat::Interstitial);
    // A repeated request while an ad is ready or loading is ignored and raises no event of its
    // own.
    if (u.ready || u.loading) return;
    Answer(adUnitId, AdFormat::Interstitial, [this, adUnitId](bool filled) {
        if (!filled) return OnInterstitialFailed.Invoke(adUnitId, Behaviour(AdFormat::Interstitial).error);
        Unit& unit = units_[adUnitId];
        unit.ready = true;
        // Showing or expiring the ad raises the generation, so this timer cannot expire another ad
        // loaded later for the same unit.
        const int generation = unit.generation;
        After(kReadyLifetimeSeconds, [this, adUnitId, generation] {
            if (units_[adUnitId].generation == generation) Expire(adUnitId);
        });
        OnInterstitialLoaded.Invoke(adUnitId);
    });
}

bool LocalAdNetwork::IsInterstitialReady(const std::string& adUnitId) const {
    auto it = units_.find(adUnitId);
    return it != units_.end() && it->second.ready;
}

void LocalAdNetwork::ShowInterstitialAd(const std::string& adUnitId) {
    // Goes through After so that the event arrives from Update, not while the game is still inside
    // this call.
    if (!ShowFullScreen(adUnitId, AdFormat::Interstitial))
        After(0, [this, adUnitId] { OnInterstitialFailed.Invoke(adUnitId, kNotReady); });
}

void LocalAdNetwork::RequestRewardedVideo(const std::string& adUnitId, const std::string& keywords,
                                          double latitude, double longitude, const std::string& customerId) {
    Unit& u = UnitFor(adUnitId, AdFormat::RewardedVideo);
    if (u.ready || u.loading) return;
    Answer(adUnitId, AdFormat::RewardedVideo, [this, adUnitId](bool filled) {
        if (!filled) return OnRewardedVideoFailed.Invoke(adUnitId, Behaviour(AdFormat::RewardedVideo).error);
        Unit& unit = units_[adUnitId];
        unit.ready = true;
        const int generation = unit.generation;
        After(kReadyLifetimeSeconds, [this, adUnitId, generation] {
            if (units_[adUnitId].generation == generation) Expire(adUnitId);
        });
        OnRewardedVideoLoaded.Invoke(adUnitId);
    });
}

bool LocalAdNetwork::HasRewardedVideo(const std::string& adUnitId) const {
    // The ready flag sits in the unit whatever its format, so the same lookup serves here.
    return IsInterstitialReady(adUnitId);
}

void LocalAdNetwork::ShowRewardedVideo(const std::string& adUnitId) {
    // Failing to play has its own event, separate from the one for a request that was not filled.
    if (!ShowFullScreen(adUnitId, AdFormat::RewardedVideo))
        After(0, [this, adUnitId] { OnRewardedVideoFailedToPlay.Invoke(adUnitId, kNotReady); });
}

bool LocalAdNetwork::ShowFullScreen(const std::string& adUnitId, AdFormat format) {
    auto it = units_.find(adUnitId);
    // A set shown_ refuses a second full-screen ad of either format.
    if (it == units_.end() || it->second.format != format || !it->second.ready || shown_) return false;
    const bool rewarded = format == AdFormat::RewardedVideo;
    auto tmpl = Resources::Load<Template>(rewarded ? kRewardedVideoTemplate : kInterstitialTemplate);
    World* world = World::Get();
    Object* o = world && tmpl ? world->Instantiate(*tmpl) : nullptr;
    FullScreenAd* ad = o ? o->GetComponent<FullScreenAd>() : nullptr;
    // The unit has not been touched yet, so after this failure the ad is still ready and can be
    // shown later.
    if (!ad) {
        if (o) Object::Destroy(o);
        Log::Error(std::string(TAG) + "the full-screen ad cannot be shown: no template");
        return false;
    }
    // Scripts find it by this name, not "(Clone)".
    o->SetName(rewarded ? "AdRewardedVideo" : "AdInterstitial");
    Object::DontDestroyOnLoad(o);
    Unit& u = it->second;
    u.ready = false;
    u.showing = true;
    u.generation++;
    shown_ = Ref<FullScreenAd>(ad);
    // The flag counts for this one ad: it is read, cleared and carried along in onClose. With
    // report false, FullScreenClosed frees the unit but raises no events.
    const bool report = !dropNextDismissal_;
    dropNextDismissal_ = false;
    const AdBehaviour behaviour = Behaviour(format);
    ad->onClick = [this, adUnitId, rewarded] {
        if (rewarded)
            OnRewardedVideoClicked.Invoke(adUnitId);
        else
            OnInterstitialClicked.Invoke(adUnitId);
    };
    // A negative rewardAfterCloseSeconds gives the reward as the countdown ends, with the ad still
    // open. Zero or more leaves it to FullScreenClosed: 2 means two seconds after closing.
    if (rewarded && behaviour.rewardAfterCloseSeconds < 0)
        ad->onCountdownEnd = [this, adUnitId] {
            OnRewardedVideoReceivedReward.Invoke(adUnitId, kRewardName, 1.0f);
        };
    ad->onClose = [this, adUnitId, format, report](bool completed) {
        FullScreenClosed(adUnitId, format, completed, report);
    };
    ad->Begin(rewarded ? settings_.rewardedVideoSeconds : settings_.interstitialCloseDelay);
    Impression(adUnitId, format);
    return true;
}

void LocalAdNetwork::FullScreenClosed(const std::string& adUnitId, AdFormat format, bool completed,
                                      bool report) {
    // The unit and shown_ are freed before any event, so a listener can request or show the next
    // ad from inside its handler.
    units_[adUnitId].showing = false;
    shown_ = {};
    if (!report) return;
    if (format == AdFormat::Interstitial) return OnInterstitialDismissed.Invoke(adUnitId);
    OnRewardedVideoClosed.Invoke(adUnitId);
    const double late = Behaviour(format).rewardAfterCloseSeconds;
    // A skipped video earns no reward. Even with a delay of 0 the reward comes after
    // OnRewardedVideoClosed, because After leaves it to RunDue.
    if (completed && late >= 0)
        After(late, [this, adUnitId] { OnRewardedVideoReceivedReward.Invoke(adUnitId, kRewardName, 1.0f); });
}

}  // namespace engine::online
