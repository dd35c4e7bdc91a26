/*
 * Gives a category tab its active or inactive look, passing over an icon or background image that
 * is not set.
 */
#include "screens/garage/CategoryButton.h"

DG_REGISTER_COMPONENT(CategoryButton)

void CategoryButton::SetActive(bool value) {
    isActive = value;
    if (engine::UIImage* i = icon.Get()) i->SetColor(value ? activeIconColor : inactiveIconColor);
    if (engine::UIImage* b = backgroundImage.Get())
        b->SetSprite(value ? activeBackgroundSprite : inactiveBackgroundSprite);
}
