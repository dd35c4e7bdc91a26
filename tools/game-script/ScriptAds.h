#pragma once
// The ad steps of a game script: show-ad asks the flow controller for a reward video or an
// interstitial as a screen does (Game::ShowRewardedVideo, Game::ShowInterstitial) and keeps
// what it answered; wait-ad waits for the mediator to have one ready; expect-ad reads the
// answer. The ad itself is then a panel on its own canvas ("AdRewardedVideo",
// "AdInterstitial") that the script taps like any other.
//
// Outcomes: rewarded: none (not asked), pending, granted, refused; interstitial: none,
// pending, finished.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace GameScript {

class ScriptAds {
public:
    enum class Format { Rewarded, Interstitial };
    static std::optional<Format> ByName(std::string_view name);
    // Whether the outcome can be expected of the format.
    static bool KnownOutcome(Format f, std::string_view outcome);

    // false, with why, when there is no flow controller to ask.
    bool Show(Format f, std::string& why);
    // The mediator has an ad of the format ready to show.
    static bool Ready(Format f);
    std::string Outcome(Format f) const;

private:
    std::shared_ptr<std::string> rewarded_ = std::make_shared<std::string>("none");
    std::shared_ptr<std::string> interstitial_ = std::make_shared<std::string>("none");
};

}  // namespace GameScript
