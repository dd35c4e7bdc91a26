#pragma once
// The base of the inspector's sub-panels: one is shown at a time.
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

private:
    bool active = false;
};

}  // namespace LevelEditor
