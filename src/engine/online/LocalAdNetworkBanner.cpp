// The local ad network's banner and its impressions.
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/online/BannerAd.h"
#include "engine/online/LocalAdNetwork.h"
#include "engine/online/SerialWorker.h"
#include "engine/ui/RectTransform.h"

namespace engine::online {

namespace {

// The country of the desktop's locale ("en_GB.UTF-8" → "GB"), as a phone reports its own.
std::string LocaleCountry() {
    // An empty LC_ALL counts as unset, so LANG is asked next; with neither set the text stays
    // empty and the answer is US.
    const char* lang = std::getenv("LC_ALL");
    if (!lang || !*lang) lang = std::getenv("LANG");
    std::string l = lang ? lang : "";
    const size_t us = l.find('_');
    // Two characters must follow the underscore: "en_GB" has length 5 and the underscore at 2, and
    // 2 + 3 > 5 is false, so "GB" is taken. "en_G" has length 4 and falls back to US, as does a
    // locale without an underscore, such as "C".
    if (us == std::string::npos || us + 3 > l.size()) return "US";
    std::string c = l.substr(us + 1, 2);
    for (char ch : c)
        if (ch < 'A' || ch > 'Z') return "US";
    return c;
}

}  // namespace

// The unit and size are kept in members because the answer comes later: BannerAnswered reads them
// then, and each refresh uses them again.
void LocalAdNetwork::RequestBanner(const std::string& adUnitId, BannerPosition position, float width,
                                   float height) {
    bannerUnit_ = adUnitId;
    bannerWidth_ = width;
    bannerHeight_ = height;
    // Only the bottom centre is drawn: it is the one place this game asks for.
    (void)position;
    Answer(adUnitId, AdFormat::Banner, [this](bool filled) { BannerAnswered(filled); });
}

// Takes the same path as a first request, so a refreshed creative is filled in, counted and
// announced in the same way.
void LocalAdNetwork::RefreshBanner() {
    Answer(bannerUnit_, AdFormat::Banner, [this](bool filled) { BannerAnswered(filled); });
}

void LocalAdNetwork::BannerAnswered(bool filled) {
    // A failed refresh keeps the banner already shown, as a phone's SDK does.
    bannerRefreshAt_ = Time::realtimeSinceStartup() + settings_.bannerRefreshSeconds;
    // The next refresh time was moved on before this test, so a failed answer also waits a full
    // interval instead of being tried again at once.
    if (!filled) return OnBannerFailed.Invoke(bannerUnit_, Behaviour(AdFormat::Banner).error);
    // The view is built at the first filled answer; later answers only fill it with a new
    // creative.
    if (!bannerView_) {
        auto tmpl = Resources::Load<Template>(kBannerTemplate);
        World* world = World::Get();
        // A missing world, template or component leaves a null at the end of this chain, so the
        // one test of view covers them all.
        Object* o = world && tmpl ? world->Instantiate(*tmpl) : nullptr;
        BannerAd* view = o ? o->GetComponent<BannerAd>() : nullptr;
        if (!view) {
            // An object made from a template without a BannerAd would otherwise stay in the world
            // with nobody holding it.
            if (o) Object::Destroy(o);
            Log::Error("[AdNetwork] the banner cannot be drawn: no template");
            return OnBannerFailed.Invoke(bannerUnit_, "The banner cannot be drawn");
        }
        o->SetName("AdBanner");
        Object::DontDestroyOnLoad(o);
        const std::string unit = bannerUnit_;
        view->onClick = [this, unit] { OnBannerClicked.Invoke(unit); };
        bannerView_ = Ref<BannerAd>(view);
    }
    bannerCreative_++;
    bannerView_->Fill("Test ad " + std::to_string(bannerCreative_) + " \xC2\xB7 local banner", bannerWidth_,
                      bannerHeight_);
    // Both flags must be set before UpdateBannerView, which reads them to decide whether to show
    // the view and count the impression. A visible banner therefore tells its impression before
    // OnBannerLoaded.
    bannerLoaded_ = true;
    bannerImpressionDue_ = true;
    UpdateBannerView();
    OnBannerLoaded.Invoke(bannerUnit_, bannerHeight_);
}

// The wish is remembered even while there is no view, so a banner hidden before its answer arrives
// loads without being shown, and its impression waits until it is shown.
void LocalAdNetwork::ShowBanner(const std::string& adUnitId, bool show) {
    if (adUnitId != bannerUnit_) return;
    bannerHidden_ = !show;
    UpdateBannerView();
}

// Only the change from off to on moves the refresh time. A call with true while it is already on
// leaves the countdown alone, so repeated calls cannot keep putting the refresh off.
void LocalAdNetwork::SetAutorefresh(const std::string& adUnitId, bool enabled) {
    if (adUnitId != bannerUnit_) return;
    // Turned back on, the banner shown keeps its full time before the next one.
    if (enabled && !bannerAutorefresh_)
        bannerRefreshAt_ = Time::realtimeSinceStartup() + settings_.bannerRefreshSeconds;
    bannerAutorefresh_ = enabled;
}

BannerAd* LocalAdNetwork::bannerView() const { return bannerView_.Get(); }

bool LocalAdNetwork::IsBannerShown() const { return bannerLoaded_ && !bannerHidden_ && bannerView_; }

// Run after each change of the loaded or hidden state; without a view it does nothing, and the
// impression stays due.
void LocalAdNetwork::UpdateBannerView() {
    BannerAd* view = bannerView_.Get();
    if (!view) return;
    const bool shown = IsBannerShown();
    if (view->gameObject()->activeSelf() != shown) view->gameObject()->SetActive(shown);
    // A creative counts once, when it is first seen.
    if (shown && bannerImpressionDue_) {
        // Cleared before the impression is told: a listener that calls ShowBanner comes back into
        // this method, and would count the same creative twice if the flag were still set.
        bannerImpressionDue_ = false;
        Impression(bannerUnit_, AdFormat::Banner);
    }
}

// ---- impressions

AdImpressionData LocalAdNetwork::MakeImpression(const std::string& adUnitId, AdFormat format) {
    AdImpressionData d;
    d.impressionId = "local-" + std::to_string(++impressionCount_);
    d.adUnitId = adUnitId;
    d.adUnitFormat = AdFormatName(format);
    d.adUnitName = "Test " + d.adUnitFormat;
    d.currency = "USD";
    // Revenue per impression in the ranges a phone's networks pay for each format.
    const double low = format == AdFormat::Banner ? 0.0002 : format == AdFormat::Interstitial ? 0.004 : 0.008;
    // The upper bound is four times the lower one: a banner earns from 0.0002 to 0.0008, an
    // interstitial from 0.004 to 0.016, a reward video from 0.008 to 0.032.
    d.publisherRevenue = std::uniform_real_distribution<double>(low, low * 4)(random_);
    d.networkName = kNetworkName;
    d.networkPlacementId = "local-" + std::to_string(int(format) + 1);
    d.adGroupPriority = std::uniform_int_distribution<int>(1, 12)(random_);
    d.country = LocaleCountry();
    d.precision = "estimated";
    return d;
}

// Listeners on the main thread are told first, then the same data, with the same impression id,
// goes to the worker for the thread-side ones.
void LocalAdNetwork::Impression(const std::string& adUnitId, AdFormat format) {
    AdImpressionData data = MakeImpression(adUnitId, format);
    OnImpressionTracked.Invoke(adUnitId, data);
    {
        std::lock_guard<std::mutex> lock(threadMu_);
        // With no thread-side listener nothing is posted, and the worker is not made until an
        // impression finds one. The lock ends with this block, so it is not held while posting.
        if (threadListeners_.empty()) return;
    }
    if (!worker_) worker_ = std::make_unique<SerialWorker>();
    // The unit and the data are captured by copy, as the job may run after this call has returned.
    worker_->Post([this, adUnitId, data] {
        // The lock is held during the callbacks, which is what makes unsubscribing wait for them.
        // A callback must therefore not subscribe or unsubscribe itself, since this mutex cannot
        // be locked twice by one thread.
        std::lock_guard<std::mutex> lock(threadMu_);
        for (auto& [token, fn] : threadListeners_) fn(adUnitId, data);
    });
}

int LocalAdNetwork::SubscribeImpressionTrackedOnThread(ThreadImpressionFn fn) {
    std::lock_guard<std::mutex> lock(threadMu_);
    // Counting up before use makes the first token 1, so 0 can stand for "not subscribed" in a
    // caller.
    threadListeners_[++nextThreadToken_] = std::move(fn);
    return nextThreadToken_;
}

void LocalAdNetwork::UnsubscribeImpressionTrackedOnThread(int token) {
    std::lock_guard<std::mutex> lock(threadMu_);
    // An unknown or already removed token erases nothing.
    threadListeners_.erase(token);
}

}  // namespace engine::online
