#pragma once
// A screen the HUD opens that is handed the HUD once loaded (the debug screen, whose HUD
// switch shows and hides it).
class HUDView;

class HudLink {
public:
    virtual ~HudLink() = default;
    virtual void SetHUD(HUDView* hud) = 0;
};
