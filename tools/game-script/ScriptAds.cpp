#include "ScriptAds.h"

#include <charconv>
#include <cmath>

#include "engine/core/World.h"
#include "engine/online/LocalAdNetwork.h"
#include "flow/Game.h"
#include "services/ads/MopubMediation.h"

namespace GameScript {

std::optional<ScriptAds::Format> ScriptAds::ByName(std::string_view name) {
    if (name == "rewarded") return Format::Rewarded;
    if (name == "interstitial") return Format::Interstitial;
    return std::nullopt;
}

bool ScriptAds::KnownOutcome(Format f, std::string_view o) {
    if (o == "none" || o == "pending") return true;
    return f == Format::Rewarded ? o == "granted" || o == "refused" : o == "finished";
}

bool ScriptAds::Show(Format f, std::string& why) {
    Game* game = Game::Instance();
    if (!game) {
        why = "there is no flow controller (Game) to ask for an ad";
        return false;
    }
    if (f == Format::Rewarded) {
        auto out = rewarded_;
        *out = "pending";
        game->ShowRewardedVideo([out] { *out = "granted"; }, [out] { *out = "refused"; });
    } else {
        auto out = interstitial_;
        *out = "pending";
        game->ShowInterstitial([out] { *out = "finished"; });
    }
    return true;
}

bool ScriptAds::Ready(Format f) {
    MopubMediation* ads = MopubMediation::Instance();
    if (!ads) return false;
    if (f == Format::Rewarded) return ads->IsRewardedVideoReady();
    engine::online::LocalAdNetwork* net = engine::online::LocalAdNetwork::Existing();
    return net && !ads->_interstitialAdUnits.empty() && !ads->IsShowingInterstitial() &&
           net->IsInterstitialReady(ads->_interstitialAdUnits.front());
}

namespace {

std::optional<engine::online::AdFormat> NetworkFormat(const std::string& name) {
    using engine::online::AdFormat;
    if (name == "banner") return AdFormat::Banner;
    if (name == "interstitial") return AdFormat::Interstitial;
    if (name == "rewarded") return AdFormat::RewardedVideo;
    return std::nullopt;
}

std::optional<double> Number(const std::string& w) {
    double v = 0;
    const char* end = w.data() + w.size();
    auto r = std::from_chars(w.data(), end, v);
    if (r.ec != std::errc() || r.ptr != end || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace

bool ScriptAds::Check(const std::string& format, const std::string& setting, const std::string& value,
                      std::string& why) {
    if (!NetworkFormat(format)) {
        why = "unknown ad format '" + format + "' (banner, interstitial, rewarded)";
        return false;
    }
    if (setting == "error") {
        if (value.empty()) why = "the error text may not be empty";
        return !value.empty();
    }
    std::optional<double> v = Number(value);
    if (setting == "fill") {
        if (!v || *v < 0 || *v > 1) why = "fill must be a number from 0 to 1, not '" + value + "'";
    } else if (setting == "latency") {
        if (!v || *v < 0 || *v > 60)
            why = "latency must be a number of seconds from 0 to 60, not '" + value + "'";
    } else {
        why = "unknown ad network setting '" + setting + "' (fill, latency, error)";
    }
    return why.empty();
}

bool ScriptAds::Configure(const std::string& format, const std::string& setting, const std::string& value,
                          std::string& why) {
    if (!Check(format, setting, value, why)) return false;
    if (!engine::World::Get()) {
        why = "there is no game running to set the ad network of";
        return false;
    }
    engine::online::LocalAdNetwork& net = engine::online::LocalAdNetwork::Shared();
    engine::online::AdBehaviour b = net.settings().rewardedVideo;
    const engine::online::AdFormat f = *NetworkFormat(format);
    if (f == engine::online::AdFormat::Banner) b = net.settings().banner;
    if (f == engine::online::AdFormat::Interstitial) b = net.settings().interstitial;
    if (setting == "error")
        b.error = value;
    else if (setting == "fill")
        b.fillRate = *Number(value);
    else
        b.loadLatencySeconds = *Number(value);
    net.SetBehaviour(f, b);
    return true;
}

std::string ScriptAds::Outcome(Format f) const { return f == Format::Rewarded ? *rewarded_ : *interstitial_; }

}  // namespace GameScript
