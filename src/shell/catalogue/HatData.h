#pragma once
#include <string>

#include "shell/catalogue/Price.h"

// A hat of the catalogue.
struct HatData {
    int id = 0;
    std::string name;  // the section name; also the template "Hats/" + name
    std::string displayName;
    std::string iconPath;
    Price price;
};
