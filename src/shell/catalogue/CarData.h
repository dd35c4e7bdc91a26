#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "shell/catalogue/CarFinishType.h"
#include "shell/catalogue/Price.h"
#include "shell/catalogue/WheelData.h"

// A car of the catalogue.
struct CarData {
    int id = 0;
    std::string name;  // the section name; also the template "Cars/" + name
    std::string displayName;
    std::string iconPath;
    bool isDefault = false;
    engine::Color defaultColor = engine::Color::White();
    CarFinishType defaultFinish = CarFinishType::STANDARD;
    std::shared_ptr<const WheelData> defaultWheel;  // a catalogue wheel
    Price price;
};
