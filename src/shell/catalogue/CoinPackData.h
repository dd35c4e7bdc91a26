#pragma once
#include <string>

#include "shell/catalogue/Price.h"

// A coin pack of the shop.
struct CoinPackData {
    int id = 0;
    std::string name;
    std::string localizedText;  // a text id
    std::string spriteName;
    int coinGain = 0;
    Price price;
    std::string type;
};
