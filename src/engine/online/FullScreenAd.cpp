/*
 * Runs one ad from Begin to its end: Update watches the real-time clock, marks the countdown
 * complete and redraws the controls through ShowState. The ad ends through Close or through
 * OnDestroy, and closed_ makes sure that only one of them reports it. Callbacks should be set
 * before Begin.
 */
#include "engine/online/FullScreenAd.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIImage.h"

namespace engine::online {

DG_REGISTER_COMPONENT(FullScreenAd)

void FullScreenAd::Awake() {
    if (closeButton) closeButton->onClick.Add([this] { Close(); });
    if (adArea)
        adArea->onClick.Add([this] {
            if (!closed_ && onClick) onClick();
        });
}

void FullScreenAd::Begin(double seconds) {
    // A negative length counts as zero; the ad then completes at the next Update.
    length_ = std::max(0.0, seconds);
    endsAt_ = Time::realtimeSinceStartup() + length_;
    begun_ = true;
    completed_ = false;
    ShowState();
}

double FullScreenAd::remaining() const {
    return begun_ ? std::max(0.0, endsAt_ - Time::realtimeSinceStartup()) : length_;
}

void FullScreenAd::Update() {
    if (!begun_ || closed_) return;
    if (!completed_ && remaining() <= 0) {
        // Set before the callback, so it runs once per Begin and a Close made from inside it
        // reports a completed ad.
        completed_ = true;
        if (onCountdownEnd) onCountdownEnd();
    }
    ShowState();
}

void FullScreenAd::ShowState() {
    const double left = remaining();
    if (countdownLabel) {
        std::string text = doneText;
        if (!completed_) {
            text = countingText;
            // Rounded up: 4.2 seconds left reads 5, and 0 is not shown while time remains.
            const std::string secs = std::to_string(int(std::ceil(left)));
            if (size_t at = text.find("{s}"); at != std::string::npos) text.replace(at, 3, secs);
        }
        countdownLabel->SetText(text);
    }
    // A zero length shows a full bar instead of dividing by zero.
    if (progressBar) progressBar->SetFillAmount(length_ > 0 ? float(1 - left / length_) : 1.0f);
    if (closeButton) closeButton->SetInteractable(completed_ || skippable);
    if (closeLabel) closeLabel->SetText(completed_ || !skippable ? closeText : skipText);
}

void FullScreenAd::Close() {
    if (closed_) return;
    // An interstitial's button is disabled until the end; a press that still arrives (a
    // script, a stale event) is not a close.
    if (!completed_ && !skippable) return;
    // Set first, so the OnDestroy that follows Destroy does not call onClose again.
    closed_ = true;
    if (onClose) onClose(completed_);
    Object::Destroy(gameObject());
}

void FullScreenAd::OnDestroy() {
    if (closed_) return;
    closed_ = true;
    if (onClose) onClose(completed_);
}

}  // namespace engine::online
