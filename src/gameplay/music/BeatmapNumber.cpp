#include "gameplay/music/BeatmapNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace Music {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// from_chars takes a "-" but not a "+"; drop a "+" only when a number follows it, so "+-5" stays
// malformed.
std::string_view PrepareNumber(std::string_view field, bool allowPoint) {
    std::string_view s = BeatmapNumber::Trim(field);
    if (s.size() >= 2 && s[0] == '+' && (IsDigit(s[1]) || (allowPoint && s[1] == '.'))) s.remove_prefix(1);
    return s;
}

template <class T>
std::optional<T> ParseReal(std::string_view field) {
    std::string_view s = PrepareNumber(field, true);
    if (s.empty()) return std::nullopt;
    // Rule out the special words up front: from_chars reads "inf" and "nan" as numbers.
    const char first = s[0] == '-' && s.size() > 1 ? s[1] : s[0];
    if (!IsDigit(first) && first != '.') return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

bool BeatmapNumber::IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n';
}

std::string_view BeatmapNumber::TrimStart(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    return text.substr(i);
}

std::string_view BeatmapNumber::TrimEnd(std::string_view text) {
    size_t n = text.size();
    while (n > 0 && IsBlank(text[n - 1])) --n;
    return text.substr(0, n);
}

std::string_view BeatmapNumber::Trim(std::string_view text) { return TrimEnd(TrimStart(text)); }

std::optional<int32_t> BeatmapNumber::ParseInt(std::string_view field) {
    std::string_view s = PrepareNumber(field, false);
    if (s.empty()) return std::nullopt;
    int32_t value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value, 10);
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return value;
}

std::optional<float> BeatmapNumber::ParseFloat(std::string_view field) { return ParseReal<float>(field); }

std::optional<double> BeatmapNumber::ParseDouble(std::string_view field) { return ParseReal<double>(field); }

}  // namespace Music
