#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace LevelEditor {

// The pieces of a beatmap line as the editor writes them. Numbers never depend on the locale.
class LevelEditorText {
public:
    // Decimal, "-" when negative.
    static void AppendInt(std::string& out, int32_t value);
    // Shortest general form with at most 7 significant digits and "." as the point (120, 127.5,
    // 2); a value that 7 digits would change is written with the 9 that read back exactly, so a
    // save and a load never move a tempo or a lane.
    static void AppendFloat(std::string& out, float value);
    // A text field of a comma-separated record. A comma would start a further field and a line
    // break a further record (shifting the fields behind it or breaking the section), so both are
    // written as blanks.
    static void AppendField(std::string& out, std::string_view text);
    // A value that ends its line (after "Audio="): only line breaks become blanks.
    static void AppendLineValue(std::string& out, std::string_view text);

    // Nearest whole number, an exact half to the even neighbour, held within the 32-bit range.
    static int32_t RoundToInt(double value);
};

}  // namespace LevelEditor
