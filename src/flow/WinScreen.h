#pragma once
// What the flow controller asks of the win screen it pushes from "UI/Views/Win" after a
// won level; the screen's own type lives with the screens, above the flow.
namespace Base {
class Level;
}

class WinScreen {
public:
    virtual ~WinScreen() = default;
    // The level just won (still loaded) and whether an interstitial may come before the next.
    virtual void Init(Base::Level* level, bool showInterstitial) = 0;
};
