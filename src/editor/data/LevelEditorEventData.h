#pragma once
#include <compare>
#include <cstdint>
#include <string>

#include "engine/core/Multicast.h"

namespace LevelEditor {

// A timed event of the level ("checkpoint", "set_color", ...). Empty Parameters are not written.
class LevelEditorEventData {
public:
    int32_t Time = 0;  // ms
    std::string Name;
    std::string Parameters;
    engine::Multicast<> OnChanged;

    // Appends "time,name[,parameters]" and a line feed.
    void Serialize(std::string& builder) const;
    void MarkChanged();

    // By Time, then Name.
    static std::weak_ordering Compare(const LevelEditorEventData& a, const LevelEditorEventData& b);
};

}  // namespace LevelEditor
