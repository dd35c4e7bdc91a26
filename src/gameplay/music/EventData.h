#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Music {

// A timed beatmap event ("checkpoint", "set_color", ...). Parameters is absent when the line has
// no third field, which is not the same as an empty third field.
struct EventData {
    std::string Name;
    int32_t Time = 0;
    std::optional<std::string> Parameters;
};

}  // namespace Music
