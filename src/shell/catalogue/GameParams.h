#pragma once
#include "shell/catalogue/Price.h"

// Coin rules of the game data archive.
struct GameParams {
    int levelCoin = 0;
    int checkpointCoin = 0;
    int levelVideoCoinMultiplier = 0;
    int coinVideoReward = 0;
    Price paintPrice;
};
