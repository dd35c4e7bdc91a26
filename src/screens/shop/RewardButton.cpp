/*
 * Only registers the component; its text fields need no code here.
 */
#include "screens/shop/RewardButton.h"

DG_REGISTER_COMPONENT(RewardButton)
