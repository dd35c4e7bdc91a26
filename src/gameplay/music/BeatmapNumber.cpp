#include "gameplay/music/BeatmapNumber.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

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

// Plain digits that cannot overflow, the common case of every integer field.
bool ShortDigits(std::string_view s, int32_t& value) {
    if (s.empty() || s.size() > 9) return false;
    int32_t v = 0;
    for (char c : s) {
        if (!IsDigit(c)) return false;
        v = v * 10 + (c - '0');
    }
    value = v;
    return true;
}

// The common "[-]digits[.digits]" with few digits, read without from_chars: when the digits as
// a whole number and the power of ten of the fraction are both exact in T, one correctly rounded
// division gives the value from_chars would. Anything else (blanks, "+", exponents, long digit
// runs) goes the long way.
template <class T>
bool SimpleDecimal(std::string_view s, T& value) {
    constexpr int MAX_DIGITS = std::is_same_v<T, float> ? 7 : 15;  // below 2^24 and 2^53
    constexpr T POWERS[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) ++i;
    uint64_t mantissa = 0;
    int digits = 0, fraction = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (IsDigit(c)) {
            mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
            if (++digits > MAX_DIGITS) return false;
            if (point) ++fraction;
        } else if (c == '.' && !point && digits > 0) {
            point = true;
        } else {
            return false;
        }
    }
    if (digits == 0 || (point && fraction == 0)) return false;
    const T v = static_cast<T>(mantissa) / POWERS[fraction];
    value = negative ? -v : v;
    return true;
}

template <class T>
std::optional<T> ParseReal(std::string_view field) {
    if (T fast; SimpleDecimal(field, fast)) return fast;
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
    if (int32_t fast; ShortDigits(field, fast)) return fast;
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
