#pragma once
#include <string>

#include "shell/catalogue/Price.h"

// A wheel of the catalogue.
struct WheelData {
    int id = 0;
    std::string name;  // the section name; also the template "Wheels/" + name
    std::string displayName;
    std::string iconPath;
    Price price;
};
