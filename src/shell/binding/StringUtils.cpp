/*
 * Applies the short format codes of a template to a text and supplies the number, percent, case
 * and placeholder helpers behind them. ProcessTextFormat reads the codes from left to right, and
 * each works on the result of the one before, so their order matters. Helpers that expect a number
 * return the text unchanged when it does not parse. CompositeFormat reports a bad pattern with an
 * empty optional, and case mapping uses the tables below, independent of any locale.
 */
#include "shell/binding/StringUtils.h"

#include <cmath>
#include <cstdint>

#include "engine/core/Numbers.h"
#include "engine/core/Utf8.h"
#include "shell/binding/NumberFormat.h"

namespace {

// ---- Case mapping ----

// Upper-case letters [lo, hi] whose lower case is `delta` above.
struct DeltaRange {
    // Both ends are included. LowerOf adds the delta and UpperOf subtracts it; a single letter has
    // lo equal to hi.
    uint32_t lo, hi, delta;
};
constexpr DeltaRange kDeltaRanges[] = {
    {0x41, 0x5A, 0x20},   {0xC0, 0xD6, 0x20},   {0xD8, 0xDE, 0x20},   {0x386, 0x386, 0x26},
    {0x388, 0x38A, 0x25}, {0x38C, 0x38C, 0x40}, {0x38E, 0x38F, 0x3F}, {0x391, 0x3A1, 0x20},
    {0x3A3, 0x3AB, 0x20}, {0x400, 0x40F, 0x50}, {0x410, 0x42F, 0x20},
};
// Alternating pairs in [lo, hi]: the upper case has the parity `upperParity`.
struct PairRange {
    // With upperParity 0 an even code is the capital and the odd code after it its small letter;
    // with 1 the roles swap. A range must hold whole pairs, since the mapping steps by one.
    uint32_t lo, hi, upperParity;
};
constexpr PairRange kPairRanges[] = {
    {0x100, 0x12F, 0}, {0x132, 0x137, 0},   {0x139, 0x148, 1},   {0x14A, 0x177, 0}, {0x179, 0x17E, 1},
    {0x1A0, 0x1A1, 0}, {0x1AF, 0x1B0, 1},   {0x460, 0x481, 0},   {0x48A, 0x4BF, 0}, {0x4C1, 0x4CE, 1},
    {0x4D0, 0x52F, 0}, {0x1E00, 0x1E95, 0}, {0x1EA0, 0x1EFF, 0},
};
struct Single {
    uint32_t upper, lower;
};
// These pairs are searched in both directions.
constexpr Single kBoth[] = {{0x178, 0xFF}, {0x4C0, 0x4CF}};
// Lower case letters whose upper case does not lower back to them, and the reverse.
constexpr Single kToUpperOnly[] = {{0x49, 0x131}, {0x53, 0x17F}, {0x3A3, 0x3C2}, {0x39C, 0xB5}};
constexpr Single kToLowerOnly[] = {{0x130, 0x69}, {0x1E9E, 0xDF}};

// Maps one code to one code. A code that no table covers comes back unchanged, so a letter whose
// capital takes two letters, such as the German sharp s, stays as it is.
uint32_t UpperOf(uint32_t c) {
    if (c >= 'a' && c <= 'z') return c - 0x20;
    if (c < 0x80) return c;
    for (const Single& s : kToUpperOnly)
        if (c == s.lower) return s.upper;
    for (const Single& s : kBoth)
        if (c == s.lower) return s.upper;
    for (const DeltaRange& r : kDeltaRanges)
        if (c >= r.lo + r.delta && c <= r.hi + r.delta) return c - r.delta;
    // The parity test skips codes that are capitals already.
    for (const PairRange& r : kPairRanges)
        if (c >= r.lo && c <= r.hi && (c & 1) != r.upperParity) return c - 1;
    return c;
}

uint32_t LowerOf(uint32_t c) {
    if (c >= 'A' && c <= 'Z') return c + 0x20;
    if (c < 0x80) return c;
    for (const Single& s : kToLowerOnly)
        if (c == s.upper) return s.lower;
    for (const Single& s : kBoth)
        if (c == s.upper) return s.lower;
    for (const DeltaRange& r : kDeltaRanges)
        if (c >= r.lo && c <= r.hi) return c + r.delta;
    for (const PairRange& r : kPairRanges)
        if (c >= r.lo && c <= r.hi && (c & 1) == r.upperParity) return c + 1;
    return c;
}

template <class Map>
std::string MapCase(std::string_view text, Map map) {
    std::string out;
    // A starting size only: a mapped letter can take fewer or more bytes than its source.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        size_t start = pos;
        uint32_t c = engine::Utf8::Next(text, pos);
        // A replacement character really present in the text takes three bytes, so a step of one
        // byte marks a byte that could not be decoded.
        if (c == engine::Utf8::kReplacement && pos - start == 1) {
            out += text[start];  // not UTF-8: keep the byte
            continue;
        }
        engine::Utf8::Append(out, map(c));
    }
    return out;
}

// The extent of the character at `pos` (one byte when it is not UTF-8).
size_t CharEnd(std::string_view text, size_t pos) {
    // pos is a copy, so the caller's position does not move.
    engine::Utf8::Next(text, pos);
    return pos;
}

// The result is a view into the same characters and must not outlive them.
std::string_view Trim(std::string_view s) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// Gives at least one part, and empty parts are kept: "a,,b" gives "a", "" and "b", and an empty
// text gives one empty part.
std::vector<std::string> SplitAt(std::string_view s, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t p = s.find(sep, start);
        if (p == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, p - start));
        start = p + 1;
    }
}

std::string Percent(std::string_view pattern, const std::string& number) {
    // The result is dereferenced without a check, so the pattern must be well formed and name no
    // argument but 0.
    return *StringUtils::CompositeFormat(pattern, {number});
}

}  // namespace

TextBuilder& StringUtils::SharedStringBuilder() {
    // One builder, made on first use, serves all callers, so a caller must be done with its
    // content before another uses it.
    static TextBuilder builder(SHARED_BUILDER_CAPACITY, MAX_TEXT_LENGTH);
    return builder;
}

// On "a:b" the format "|1U" first picks field 1, "b", and then gives "B". A code that takes
// operands moves i to its last operand, and the loop steps past it.
std::string StringUtils::ProcessTextFormat(std::string_view text, std::string_view format) {
    std::string t(text);
    for (size_t i = 0; i < format.size(); i++) {
        switch (format[i]) {
            case '%':
                t = FormatPercentageFloat(t);
                break;
            case ',':
                t = FormatNumberPlacesStr(t);
                break;
            // Here the text itself is the pattern: "{0} and {1}" with "/(gold,iron)" gives "gold
            // and iron".
            case '/': {
                if (i + 1 >= format.size() || format[i + 1] != '(') break;
                // The last ")" of the whole format closes the list, so an argument may contain ")"
                // but no later code may.
                size_t close = format.rfind(')');
                // An unclosed list ends the processing and keeps what earlier codes produced.
                if (close == std::string_view::npos || close < i + 2) return t;
                auto args = SplitAt(format.substr(i + 2, close - i - 2), ',');
                // A pattern that CompositeFormat refuses leaves the text as it was, and the later
                // codes still run.
                if (auto formatted = CompositeFormat(t, args)) t = std::move(*formatted);
                i = close;
                break;
            }
            case 'F':
                t = FormatPercentageStrFloat(t);
                break;
            case 'I':
                t = FormatPercentageStrInt(t);
                break;
            // Takes the next two characters as from and to: "R.," turns "1.5" into "1,5". If
            // either is missing, processing stops with the text so far.
            case 'R': {
                size_t fromStart = i + 1;
                if (fromStart >= format.size()) return t;
                // Steps by whole UTF-8 characters, so that letters of several bytes can be used on
                // either side.
                size_t toStart = CharEnd(format, fromStart);
                if (toStart >= format.size()) return t;
                size_t toEnd = CharEnd(format, toStart);
                std::string_view from = format.substr(fromStart, toStart - fromStart);
                std::string_view to = format.substr(toStart, toEnd - toStart);
                std::string replaced;
                size_t p = 0;
                while (true) {
                    size_t hit = t.find(from, p);
                    if (hit == std::string::npos) break;
                    replaced.append(t, p, hit - p);
                    replaced += to;
                    // The search goes on after the hit in the old text, so inserted characters are
                    // not replaced again.
                    p = hit + from.size();
                }
                replaced.append(t, p);
                t = std::move(replaced);
                i = toEnd - 1;
                break;
            }
            case 'U':
                t = ToUpper(t);
                break;
            case 'l':
                t = ToLower(t);
                break;
            case 'a':
                if (auto v = NumberFormat::ParseFloat(t)) t = NumberFormat::General(std::fabs(*v));
                break;
            case 'i':
                // The complement to one: "0.25" gives "0.75".
                if (auto v = NumberFormat::ParseFloat(t)) t = NumberFormat::General(1.0f - *v);
                break;
            case 'f':
                // Keeps what stands before the first space; without a space, find gives npos and
                // the whole text stays.
                t = t.substr(0, t.find(' '));
                break;
            // Picks a field of a ":" list, counted from 0: "|2" on "a:b:c" gives "c". Without
            // digits it is field 0, and a field past the end gives an empty text.
            case '|': {
                size_t p = i + 1;
                size_t field = 0;
                while (p < format.size() && format[p] >= '0' && format[p] <= '9') {
                    // Digits beyond this bound are read but not added, so a long number cannot
                    // overflow.
                    if (field < (1u << 20)) field = field * 10 + static_cast<size_t>(format[p] - '0');
                    p++;
                }
                if (!t.empty()) {
                    auto fields = SplitAt(t, ':');
                    t = field < fields.size() ? fields[field] : std::string();
                }
                i = p - 1;
                break;
            }
            default:
                break;
        }
    }
    return t;
}

std::optional<std::string> StringUtils::ExtractDefaultValue(std::string_view format) {
    // The default runs from after the first "E" and its separator to the next "E" or the end:
    // "E:none" gives "none". "E:" gives an empty default, which is not the same as having no
    // default.
    size_t e = format.find('E');
    if (e == std::string_view::npos) return std::nullopt;
    std::string_view part = format.substr(e + 1);
    part = part.substr(0, part.find('E'));
    // "E" with no separator after it names no default.
    if (part.empty()) return std::nullopt;
    // The separator may be any one character and is skipped whole, even when it takes several
    // bytes.
    return std::string(part.substr(CharEnd(part, 0)));
}

std::string StringUtils::FormatPercentageFloat(std::string_view text) {
    auto v = NumberFormat::ParseFloat(text);
    if (!v) return std::string(text);
    float r = *v * 100.0f;
    if (r != 0) r += r > 0 ? 0.00001f : -0.00001f;
    return NumberFormat::General(r);
}

std::string StringUtils::FormatPercentageStrFloat(std::string_view text) {
    auto v = NumberFormat::ParseFloat(text);
    // Unlike FormatPercentageFloat, this does not multiply by 100.
    return v ? FormatPercentageStrFloat(*v) : std::string(text);
}

std::string StringUtils::FormatPercentageStrFloat(float value) {
    // The pattern receives the magnitude; the sign is used to choose between the two patterns, and
    // zero takes Positive.
    if (value < 0)
        return Percent(DEFAULT_PERCENT_FORMAT.Negative, FormatNumberPlacesStr(NumberFormat::General(-value)));
    return Percent(DEFAULT_PERCENT_FORMAT.Positive, FormatNumberPlacesStr(NumberFormat::General(value)));
}

std::string StringUtils::FormatPercentageStrInt(std::string_view text) {
    auto v = NumberFormat::ParseFloat(text);
    // Truncation comes before the choice of pattern, so "-0.5" becomes 0 and takes Positive.
    return v ? FormatPercentageStrInt(NumberFormat::TruncateToInt(*v)) : std::string(text);
}

std::string StringUtils::FormatPercentageStrInt(int value) {
    // The absolute value of the lowest int does not fit an int.
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    std::string number = FormatNumberPlacesStr(engine::Numbers::FormatPadded(magnitude, 0));
    return Percent(value < 0 ? DEFAULT_PERCENT_FORMAT.Negative : DEFAULT_PERCENT_FORMAT.Positive, number);
}

std::string StringUtils::FormatNumberPlacesStr(std::string_view text) {
    std::string_view trimmed = Trim(text);
    if (trimmed.empty()) return std::string(text);
    // The int read comes first because a float holds 24 significant bits: "16777217" gives
    // "16,777,217" here, but a float would turn it into 16777216.
    if (auto i = NumberFormat::ParseInt(trimmed)) return NumberFormat::Number(*i, 0);
    if (auto f = NumberFormat::ParseFloat(trimmed)) return NumberFormat::Number(*f, 0);
    // Text that is no number goes back with its blanks, not trimmed.
    return std::string(text);
}

std::string StringUtils::FormatNumberStr(std::string_view text, int places) {
    auto v = NumberFormat::ParseFloat(text);
    // "1234.5" with 2 places gives "1,234.50".
    return v ? NumberFormat::Number(*v, places) : std::string(text);
}

// Fills placeholders of the form {index,width:format}. Any malformed or oversized part gives an
// empty optional and drops the output built so far.
std::optional<std::string> StringUtils::CompositeFormat(std::string_view format,
                                                        const std::vector<std::string>& args) {
    // Keeps index and width well inside a long, even one of 32 bits.
    static constexpr long kLimit = 1000000;
    std::string out;
    size_t i = 0, n = format.size();
    // Advances the shared position i; fails when there is no digit or the limit is reached.
    auto readNumber = [&](long& value) {
        size_t start = i;
        value = 0;
        while (i < n && format[i] >= '0' && format[i] <= '9') {
            value = value * 10 + (format[i] - '0');
            if (value >= kLimit) return false;
            i++;
        }
        return i > start;
    };
    auto skipSpaces = [&] {
        while (i < n && format[i] == ' ') i++;
    };
    while (i < n) {
        char c = format[i];
        // A doubled brace stands for one brace; a single "}" outside a placeholder refuses the
        // pattern.
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out += '}';
                i += 2;
                continue;
            }
            return std::nullopt;
        }
        if (c != '{') {
            if (out.size() >= MAX_TEXT_LENGTH) return std::nullopt;
            out += c;
            i++;
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out += '{';
            i += 2;
            continue;
        }
        i++;
        long index = 0;
        if (!readNumber(index)) return std::nullopt;
        skipSpaces();
        long width = 0;
        bool left = false;
        // The width is a minimum, and a minus sign aligns left: for "ab", "{0,5}" puts three
        // spaces before it and "{0,-5}" three after it.
        if (i < n && format[i] == ',') {
            i++;
            skipSpaces();
            if (i < n && format[i] == '-') {
                left = true;
                i++;
            }
            if (!readNumber(width)) return std::nullopt;
            skipSpaces();
        }
        // The part after the colon is read over and has no effect: "{0:N2}" inserts the argument
        // as it is.
        if (i < n && format[i] == ':') {
            // Texts take no format of their own.
            while (i < n && format[i] != '}') {
                if (format[i] == '{') return std::nullopt;
                i++;
            }
        }
        if (i >= n || format[i] != '}') return std::nullopt;
        i++;
        if (index >= static_cast<long>(args.size())) return std::nullopt;
        const std::string& arg = args[static_cast<size_t>(index)];
        size_t length = engine::Utf8::Length(arg);
        // Padding counts characters, not bytes. The comparison comes first because the unsigned
        // subtraction would wrap for an argument longer than the width.
        size_t pad = static_cast<size_t>(width) > length ? static_cast<size_t>(width) - length : 0;
        // Checked before appending, so a large width is refused without building the text.
        if (out.size() + pad + arg.size() > MAX_TEXT_LENGTH) return std::nullopt;
        if (!left) out.append(pad, ' ');
        out += arg;
        if (left) out.append(pad, ' ');
    }
    return out;
}

std::string StringUtils::ToUpper(std::string_view text) { return MapCase(text, UpperOf); }

// Letters are mapped without regard to their neighbours, so a capital sigma that ends a word
// becomes the ordinary small sigma.
std::string StringUtils::ToLower(std::string_view text) { return MapCase(text, LowerOf); }
