/*
 * Holds the two looks of a tab and remembers which one was last asked for. A look is applied only
 * by SetActive, so a new button keeps the appearance its images came with until the first call,
 * and a colour or sprite changed later shows at the next one.
 */
#pragma once
// A tab of the garage's panels: its icon colour and background sprite say whether its
// panel is the one shown.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIImage.h"

class CategoryButton : public engine::Component {
    DG_COMPONENT("CategoryButton")
public:
    engine::Color activeIconColor = engine::Color::White();
    engine::Color inactiveIconColor{0.6f, 0.6f, 0.6f, 1};
    std::shared_ptr<engine::Sprite> activeBackgroundSprite;
    std::shared_ptr<engine::Sprite> inactiveBackgroundSprite;
    engine::Ref<engine::UIImage> backgroundImage;
    engine::Ref<engine::UIImage> icon;

    template <class V>
    void Fields(V& v) {
        v("activeIconColor", activeIconColor);
        v("inactiveIconColor", inactiveIconColor);
        v("activeBackgroundSprite", activeBackgroundSprite);
        v("inactiveBackgroundSprite", inactiveBackgroundSprite);
        v("backgroundImage", backgroundImage);
        v("icon", icon);
    }

    void SetActive(bool value);
    bool IsActive() const { return isActive; }

private:
    // Left out of Fields, so it is not part of the component's listed data and starts as false.
    bool isActive = false;
};
