#pragma once
// What a tutorial script shows over the level: the hand hints, a guide text and attached
// display objects. The tutorial's view implements it; the runner reaches the view only
// through it, since views stand above the levels. Points are in screen pixels.
#include <string>

#include "engine/core/Math.h"

namespace Base {

class TutorialOverlay {
public:
    virtual ~TutorialOverlay() = default;
    virtual void ShowHandTapAndRun(engine::Vec2 screenPoint) = 0;
    virtual void ShowHandTap(engine::Vec2 screenPoint) = 0;
    virtual void ShowHandRelease(engine::Vec2 screenPoint) = 0;
    // The hand slides from one point to the other and starts again, until hidden.
    virtual void ShowHandSwipe(engine::Vec2 from, engine::Vec2 to) = 0;
    virtual void HideHand() = 0;
    virtual void ShowGuideText(const std::string& text) = 0;
    virtual void HideGuideText() = 0;
    // Creates the template at path under the overlay, replacing a display of that name.
    virtual void AttachDisplay(const std::string& name, const std::string& path) = 0;
    virtual void DetachDisplay(const std::string& name) = 0;
};

}  // namespace Base
