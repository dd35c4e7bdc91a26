/*
 * Switches the overlay's whole object; the base Init ignores the id.
 */
#include "screens/shop/ShopItemStatusPanel.h"

#include "engine/core/Object.h"

DG_REGISTER_COMPONENT(ShopItemStatusPanel)

void ShopItemStatusPanel::SetActive(bool value) { gameObject()->SetActive(value); }

void ShopItemStatusPanel::Init(int) {}
