#pragma once
// A full-screen test ad on its own canvas over the game (the templates "Online/Ads/Interstitial"
// and "Online/Ads/RewardedVideo"): a countdown in real time, then a close button. An
// interstitial's close stays disabled until its countdown ends; a reward video's can be
// pressed during the countdown as a skip (the video is then not complete). A press on the
// ad itself is a click. LocalAdNetwork makes it and hears what the player did.
//
// Game scripts reach it as "AdInterstitial/Panel/..." or "AdRewardedVideo/Panel/...":
// Countdown (the label), Close (the button; its label reads the skip or close text) and Ad.
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class Button;
class Text;
class UIImage;
}  // namespace engine

namespace engine::online {

class FullScreenAd : public Component {
    DG_COMPONENT("FullScreenAd")
public:
    Ref<Text> countdownLabel;
    Ref<UIImage> progressBar;
    Ref<Button> closeButton;
    Ref<Text> closeLabel;
    Ref<Button> adArea;
    // "{s}" in the counting text stands for the whole seconds left.
    std::string countingText = "Close in {s}";
    std::string doneText;
    std::string skipText = "Skip";
    std::string closeText = "Close";
    bool skippable = false;

    template <class V>
    void Fields(V& v) {
        v("countdownLabel", countdownLabel);
        v("progressBar", progressBar);
        v("closeButton", closeButton);
        v("closeLabel", closeLabel);
        v("adArea", adArea);
        v("countingText", countingText);
        v("doneText", doneText);
        v("skipText", skipText);
        v("closeText", closeText);
        v("skippable", skippable);
    }

    std::function<void()> onCountdownEnd;
    // Once: whether the countdown had ended. Also when the ad goes away unclosed.
    std::function<void(bool completed)> onClose;
    std::function<void()> onClick;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Starts the countdown of that many seconds of real time.
    void Begin(double seconds);
    void Close();
    bool completed() const { return completed_; }
    double remaining() const;

private:
    void ShowState();
    double endsAt_ = 0;
    double length_ = 0;
    bool begun_ = false;
    bool completed_ = false;
    bool closed_ = false;
};

}  // namespace engine::online
