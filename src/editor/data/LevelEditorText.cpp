/*
 * Builds the number and text fields that the record classes put into their lines, and rounds
 * doubles to whole numbers. Floats are formatted, parsed back and formatted again with more digits
 * if the value changed.
 */
#include "editor/data/LevelEditorText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace LevelEditor {
namespace {

std::string_view ToChars(std::array<char, 48>& buf, float value, int precision) {
    auto [end, ec] =
        std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::general, precision);
    if (ec != std::errc()) return {};
    return std::string_view(buf.data(), static_cast<size_t>(end - buf.data()));
}

bool ReadsBackAs(std::string_view text, float value) {
    float back = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), back, std::chars_format::general);
    // The whole text must be consumed. A NaN equals nothing, itself included, so it always takes
    // the longer form.
    return ec == std::errc() && end == text.data() + text.size() && back == value;
}

void AppendReplacing(std::string& out, std::string_view text, std::string_view breakers) {
    for (char c : text) out += breakers.find(c) == std::string_view::npos ? c : ' ';
}

}  // namespace

void LevelEditorText::AppendInt(std::string& out, int32_t value) {
    // The longest value, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    std::array<char, 16> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), value);
    out.append(buf.data(), end);
}

void LevelEditorText::AppendFloat(std::string& out, float value) {
    std::array<char, 48> buf{};
    std::string_view text = ToChars(buf, value, 7);
    // 16777216 becomes 1.677722e+07 with 7 digits, which reads back as 16777220, so 9 digits are
    // used and give 16777216.
    if (!ReadsBackAs(text, value)) text = ToChars(buf, value, 9);
    out += text;
}

void LevelEditorText::AppendField(std::string& out, std::string_view text) {
    AppendReplacing(out, text, ",\r\n");
}

void LevelEditorText::AppendLineValue(std::string& out, std::string_view text) {
    AppendReplacing(out, text, "\r\n");
}

int32_t LevelEditorText::RoundToInt(double value) {
    constexpr double LOW = std::numeric_limits<int32_t>::min();
    constexpr double HIGH = std::numeric_limits<int32_t>::max();
    // NaN would fail both range tests below and reach the cast, where the result is undefined.
    if (std::isnan(value)) return 0;
    // nearbyint rounds in the default mode, to nearest with halves to even.
    const double r = std::nearbyint(value);
    // Clamping comes before the cast: 3e9 gives 2147483647.
    if (r <= LOW) return std::numeric_limits<int32_t>::min();
    if (r >= HIGH) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(r);
}

}  // namespace LevelEditor
