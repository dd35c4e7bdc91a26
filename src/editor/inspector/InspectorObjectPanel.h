#pragma once
// The base of the inspector's sub-panels: one is shown at a time.
#include <cstdint>
#include <string>
#include <string_view>

namespace LevelEditor {

class InspectorObjectPanel {
public:
    virtual ~InspectorObjectPanel() = default;
    virtual void Hide() { active = false; }
    virtual void Show() { active = true; }
    bool IsActive() const { return active; }

    // Text a record's field may take: a comma would start a further field of its line and a
    // line break a further line, so the level would not read back as it was saved.
    static bool IsFieldText(std::string_view text) {
        return text.find_first_of(",\r\n") == std::string_view::npos;
    }

    // Each takes an edited field into the record's value and says whether the record took it.
    // Text that cannot be stored puts the record's value back into the field; a number
    // that does not read leaves both as they are, so the player can go on typing.
    static bool TakeText(std::string& input, std::string& value);
    static bool TakeInt(const std::string& input, int32_t& value);
    static bool TakeFloat(const std::string& input, float& value);

private:
    bool active = false;
};

}  // namespace LevelEditor
