/*
 * Converts between text and numbers. The Parse functions share one template that trims blanks and
 * reports failure as an empty optional. The formatters write to stack buffers through
 * std::to_chars, and FormatFixed falls back to Format when its text does not fit.
 */
#include "engine/core/Numbers.h"

#include <charconv>
#include <cmath>

namespace engine::Numbers {
namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}
template <class T>
std::optional<T> Parse(std::string_view s) {
    s = Trim(s);
    // std::from_chars does not accept a leading plus, so "+5" would be refused without this.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    T v{};
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // An out-of-range value sets ec; leftover text, as in "12x", leaves ptr short of the end.
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}
}  // namespace

std::optional<int> ParseInt(std::string_view s) { return Parse<int>(s); }
std::optional<long long> ParseInt64(std::string_view s) { return Parse<long long>(s); }
std::optional<float> ParseFloat(std::string_view s) { return Parse<float>(s); }
std::optional<double> ParseDouble(std::string_view s) { return Parse<double>(s); }

std::string Format(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string Format(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string FormatFixed(double v, int decimals) {
    if (decimals < 0) decimals = 0;
    if (decimals > 15) decimals = 15;
    double scale = std::pow(10.0, decimals);
    // Rounding first settles ties: 0.125 with 2 decimals gives 12.5, then 13, then 0.13, where
    // to_chars alone prints 0.12.
    double rounded = std::round(v * scale) / scale;
    char buf[128];
    auto r = std::to_chars(buf, buf + sizeof buf, rounded, std::chars_format::fixed, decimals);
    // 1e200 needs 201 digits in fixed form, more than buf holds.
    if (r.ec != std::errc()) return Format(v);
    std::string out(buf, r.ptr);
    // "-0.00" reads as zero: drop the sign.
    if (out[0] == '-' && out.find_first_not_of("-0.") == std::string::npos) out.erase(0, 1);
    return out;
}

std::string FormatPadded(long long v, int width) {
    bool neg = v < 0;
    // Negating as unsigned keeps the lowest long long defined, whose positive value does not fit
    // the signed type.
    unsigned long long u =
        neg ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, u);
    std::string digits(buf, r.ptr);
    // The width counts digits without the sign: -5 at width 2 gives "-05".
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<size_t>(width) - digits.size(), '0');
    return neg ? "-" + digits : digits;
}

}  // namespace engine::Numbers
