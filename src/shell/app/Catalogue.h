#pragma once
// Everything the game data archive holds: the coin rules and the catalogues of songs,
// wheels, hats, cars and coin packs. Built whole by CatalogueReader and handed to the
// application object only when every part of it was read.
#include "shell/app/CarData.h"
#include "shell/app/CatalogueTable.h"
#include "shell/app/CoinPackData.h"
#include "shell/app/GameParams.h"
#include "shell/app/HatData.h"
#include "shell/app/SongData.h"
#include "shell/app/WheelData.h"

struct Catalogue {
    GameParams gameParams;
    CatalogueTable<SongData> songs;
    CatalogueTable<WheelData> wheels;
    CatalogueTable<HatData> hats;
    CatalogueTable<CarData> cars;
    CatalogueTable<CoinPackData> coinPacks;  // by name and in order; ids may repeat
};
