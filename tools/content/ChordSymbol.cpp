/*
 * Turns written chord names into pitch classes and intervals. The text is cut at the slash, then
 * into root and quality; root and bass both go through the same note lookup, and a part that fails
 * makes the whole parse return nullopt.
 */
#include "content/ChordSymbol.h"

#include <array>
#include <string>
#include <utility>

namespace Content {

int ChordSymbol::PitchClass(std::string_view name) {
    static constexpr std::array<int, 7> kLetters = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty() || name[0] < 'A' || name[0] > 'G') return -1;
    int pc = kLetters[static_cast<size_t>(name[0] - 'A')];
    if (name.size() == 2 && name[1] == '#')
        pc += 1;
    else if (name.size() == 2 && name[1] == 'b')
        pc -= 1;
    else if (name.size() != 1)
        return -1;
    // Wraps at both ends of the octave: "Cb" gives -1 and becomes 11, "B#" gives 12 and becomes 0.
    return (pc + 12) % 12;
}

std::optional<ChordSymbol> ChordSymbol::Parse(std::string_view text) {
    std::string_view body = text, bassName;
    const size_t slash = text.find('/');
    if (slash != std::string_view::npos) {
        body = text.substr(0, slash);
        bassName = text.substr(slash + 1);
        // Rejecting "C/" here lets an empty bassName below mean that there was no slash.
        if (bassName.empty()) return std::nullopt;
    }
    if (body.empty()) return std::nullopt;
    // An accidental belongs to the root before the quality is read, so "Bbm7" splits into "Bb" and
    // "m7".
    size_t rootLen = body.size() > 1 && (body[1] == '#' || body[1] == 'b') ? 2 : 1;
    ChordSymbol c;
    c.root = PitchClass(body.substr(0, rootLen));
    if (c.root < 0) return std::nullopt;
    static const std::pair<std::string_view, std::vector<int>> kQualities[] = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},          {"7", {0, 4, 7, 10}},     {"m7", {0, 3, 7, 10}},
        {"maj7", {0, 4, 7, 11}}, {"sus2", {0, 2, 7}},       {"sus4", {0, 5, 7}},      {"dim", {0, 3, 6}},
        {"add9", {0, 4, 7, 14}}, {"m9", {0, 3, 7, 10, 14}}, {"madd9", {0, 3, 7, 14}}, {"6", {0, 4, 7, 9}},
    };
    std::string_view quality = body.substr(rootLen);
    bool found = false;
    // The whole remainder must match, so "maj7" is never taken for "m".
    for (const auto& [name, iv] : kQualities)
        if (name == quality) {
            c.intervals = iv;
            found = true;
        }
    if (!found) return std::nullopt;
    c.bass = c.root;
    if (!bassName.empty()) {
        c.bass = PitchClass(bassName);
        if (c.bass < 0) return std::nullopt;
    }
    return c;
}

}  // namespace Content
