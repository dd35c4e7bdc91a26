/*
 * Leaves the check for a shop already open or opening to ShopView::Open.
 */
#include "screens/shop/CoinPanel.h"

#include "screens/common/ScreenLinks.h"
#include "screens/shop/ShopView.h"

DG_REGISTER_COMPONENT(CoinPanel)

void CoinPanel::Awake() { screens::OnClick(button, this, &CoinPanel::OpenShop); }

void CoinPanel::OpenShop() { ShopView::Open(); }
