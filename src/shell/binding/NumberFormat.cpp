/*
 * Prints and reads numbers without the C locale. General output takes scientific digits from
 * std::to_chars, splits them into a Decimal and lets Layout place the point or the exponent.
 * Number works on the full fixed expansion instead and rounds and groups the digits by hand. The
 * reads rely on engine::Numbers and add the finite check and the saturation.
 */
#include "shell/binding/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/Numbers.h"

namespace {

// Digits without a point and the decimal exponent of the first one: 1234.5 is
// ("12345", 3).
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// Splits a to_chars scientific text ("-1.2345e+03") into its parts.
Decimal FromScientific(std::string_view s) {
    // The digit loop drops the sign and the point, and trailing zeros go last: 1.5f printed with
    // seven digits is "1.500000e+00" and ends as ("15", 0).
    Decimal d;
    size_t e = s.find('e');
    for (size_t i = 0; i < e; i++)
        if (s[i] >= '0' && s[i] <= '9') d.digits.push_back(s[i]);
    int exp = 0;
    std::string_view es = s.substr(e + 1);
    // std::from_chars accepts a leading minus but not a plus.
    if (!es.empty() && es.front() == '+') es.remove_prefix(1);
    std::from_chars(es.data(), es.data() + es.size(), exp);
    d.exponent = exp;
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

// With scientificFrom 7, ("15", 7) gives "1.5E+07", ("5", -3) gives "0.005", ("12", 3) gives
// "1200" and ("12345", 3) gives "1234.5".
std::string Layout(bool negative, const Decimal& d, int scientificFrom) {
    std::string out = negative ? "-" : "";
    int n = static_cast<int>(d.digits.size());
    if (d.exponent < -4 || d.exponent >= scientificFrom) {
        out += d.digits[0];
        if (n > 1) {
            out += '.';
            out.append(d.digits, 1);
        }
        int ex = d.exponent;
        out += ex < 0 ? "E-" : "E+";
        if (ex < 0) ex = -ex;
        out += engine::Numbers::FormatPadded(ex, 2);
        return out;
    }
    if (d.exponent < 0) {
        out += "0.";
        out.append(static_cast<size_t>(-d.exponent - 1), '0');
        out += d.digits;
        return out;
    }
    int intDigits = d.exponent + 1;
    if (n <= intDigits) {
        out += d.digits;
        out.append(static_cast<size_t>(intDigits - n), '0');
    } else {
        out.append(d.digits, 0, static_cast<size_t>(intDigits));
        out += '.';
        out.append(d.digits, static_cast<size_t>(intDigits));
    }
    return out;
}

std::string NonFinite(double v) {
    // NaN has to be tested first: it is not below zero, so it would print as "Infinity".
    if (std::isnan(v)) return "NaN";
    return v < 0 ? "-Infinity" : "Infinity";
}

template <class T>
std::string GeneralOf(T v, int precision, int scientificFrom) {
    if (!std::isfinite(v)) return NonFinite(static_cast<double>(v));
    // This also catches negative zero, which prints without a sign.
    if (v == 0) return "0";
    char buf[64];
    // Scientific precision counts the digits after the point, hence one less than the significant
    // digits wanted. A precision of 0 asks for the shortest text that reads back to the same
    // value.
    std::to_chars_result r =
        precision > 0 ? std::to_chars(buf, buf + sizeof buf, static_cast<double>(std::fabs(v)),
                                      std::chars_format::scientific, precision - 1)
                      : std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    return Layout(v < 0, FromScientific(std::string_view(buf, static_cast<size_t>(r.ptr - buf))),
                  scientificFrom);
}

}  // namespace

std::string NumberFormat::General(float v) { return GeneralOf(v, 7, 7); }

std::string NumberFormat::General(double v) { return GeneralOf(v, 0, 15); }

std::string NumberFormat::Number(double v, int places) {
    if (!std::isfinite(v)) return NonFinite(v);
    if (places < 0) places = 0;
    if (places > 99) places = 99;
    // The exact decimal expansion of a double has at most 1074 decimals, so this
    // text is exact and the rounding below is a true half-away-from-zero.
    static constexpr int kExact = 1100;
    // The integer part of a double has at most 309 digits, so 400 leaves room for it and the
    // point.
    std::string buf(400 + kExact, '\0');
    auto r =
        std::to_chars(buf.data(), buf.data() + buf.size(), std::fabs(v), std::chars_format::fixed, kExact);
    if (r.ec != std::errc()) return engine::Numbers::FormatFixed(v, places);
    std::string_view exact(buf.data(), static_cast<size_t>(r.ptr - buf.data()));
    size_t point = exact.find('.');
    std::string digits(exact.substr(0, point));  // integer digits, then the kept decimals
    digits.append(exact.substr(point + 1, static_cast<size_t>(places)));
    // One digit decides: a tail that starts with 5 or more is at least half. At most 99 places are
    // kept of 1100, so the index is in range.
    if (exact[point + 1 + static_cast<size_t>(places)] >= '5') {
        size_t i = digits.size();
        while (i > 0) {
            i--;
            if (digits[i] == '9') {
                digits[i] = '0';
            } else {
                digits[i]++;
                break;
            }
            // The carry ran through every digit: 999.5 with no places goes from "999" to "000" to
            // "1000".
            if (i == 0) digits.insert(digits.begin(), '1');
        }
    }
    // Measured after the carry, so that an added leading digit counts as an integer digit.
    size_t intLen = digits.size() - static_cast<size_t>(places);
    bool zero = digits.find_first_not_of('0') == std::string::npos;
    std::string out = (v < 0 && !zero) ? "-" : "";
    for (size_t i = 0; i < intLen; i++) {
        // A comma goes where the integer digits still to come are a multiple of three.
        if (i > 0 && (intLen - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    if (places > 0) {
        out += '.';
        out.append(digits, intLen);
    }
    return out;
}

std::optional<float> NumberFormat::ParseFloat(std::string_view text) {
    auto v = engine::Numbers::ParseFloat(text);
    if (!v || !std::isfinite(*v)) return std::nullopt;
    return v;
}

std::optional<int> NumberFormat::ParseInt(std::string_view text) { return engine::Numbers::ParseInt(text); }

int NumberFormat::TruncateToInt(double v) {
    // NaN fails both comparisons below, and casting it or an out-of-range value to int is
    // undefined, so these tests come before the cast.
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (v <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
