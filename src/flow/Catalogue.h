#pragma once
// Everything the game data archive holds: the coin rules and the catalogues of songs,
// wheels, hats, cars and coin packs. Built whole by CatalogueReader and handed to the
// application object only when every part of it was read.
#include "shell/catalogue/CarData.h"
#include "flow/CatalogueTable.h"
#include "shell/catalogue/CoinPackData.h"
#include "shell/catalogue/GameParams.h"
#include "shell/catalogue/HatData.h"
#include "shell/catalogue/SongData.h"
#include "shell/catalogue/WheelData.h"

struct Catalogue {
    GameParams gameParams;
    CatalogueTable<SongData> songs;
    CatalogueTable<WheelData> wheels;
    CatalogueTable<HatData> hats;
    CatalogueTable<CarData> cars;
    CatalogueTable<CoinPackData> coinPacks;  // by name and in order; ids may repeat
};
