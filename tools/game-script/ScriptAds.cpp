/*
 * Turns callbacks from the game into words that a script can poll. Show marks the format's shared
 * string as pending and hands the request to Game; the callbacks later overwrite that string, and
 * Outcome reads it. Ready asks the mediator instead and changes nothing.
 */
#include "ScriptAds.h"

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
        // The callbacks hold their own reference to the string, so an answer that arrives after
        // this object is gone still has somewhere to go. Pending is set before the call, or it
        // could erase an immediate answer.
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

std::string ScriptAds::Outcome(Format f) const { return f == Format::Rewarded ? *rewarded_ : *interstitial_; }

}  // namespace GameScript
