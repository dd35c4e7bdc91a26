#pragma once
#include <string>

#include "shell/app/DataPath.h"

// A song's catalogue record (the fields the game reads so far).
struct SongData {
    int id = 0;
    std::string name;
    std::string sceneName;
    std::string songName;
    std::string artistName;
    std::string iconPath;
    DataPath dataPath;
    std::string dataHash;
};
