#pragma once
// Format specifiers of bind markers and the number formats they use. Numbers are
// read and printed in the game's own number format (NumberFormat): "." decimals,
// "," groups, whatever the player's locale.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shell/texts/TextBuilder.h"

class StringUtils {
public:
    struct PercentFormatter {
        std::string_view Positive;
        std::string_view Negative;
    };
    static constexpr PercentFormatter DEFAULT_PERCENT_FORMAT{"{0}%", "-{0}%"};
    // The longest text a template expansion or a composite format gives (bytes).
    static constexpr size_t MAX_TEXT_LENGTH = 65536;
    static constexpr size_t SHARED_BUILDER_CAPACITY = 4096;

    // The one text builder of the process (main thread only), holding at most
    // MAX_TEXT_LENGTH bytes; made on first use.
    static TextBuilder& SharedStringBuilder();
    // The shared builder, emptied: build a text in it and take the result before
    // anything else asks for it.
    static TextBuilder& EmptyStringBuilder() { return SharedStringBuilder().Clear(); }

    // Applies the specifiers of `format` from left to right; other characters are
    // skipped. A specifier that needs a number leaves a text that is not one as it is.
    //   %   times 100, nudged 0.00001 away from zero, general form
    //   ,   group separators, no decimals ("N0")
    //   /(a,b,...)  the text as a composite format ("{0}" is a), up to the format's last ")"
    //   F   "{0}%" of the "," form, "-{0}%" of the absolute value when negative
    //   I   truncated toward zero, then as F
    //   Rxy every x becomes y
    //   U l upper, lower case
    //   a   absolute value;  i  1 minus the number;  f  the text up to its first space
    //   |N  the N-th field (from 0) of the text split at ":"; empty past the last
    // Malformed ones: "/" without "(" is skipped; "/(" without a closing ")", and "R"
    // without both characters, change nothing and end the format; a composite format
    // that is malformed or names an argument that was not given leaves the text as it is.
    static std::string ProcessTextFormat(std::string_view text, std::string_view format);
    // The text after the first "E" and one separator character, up to the next "E";
    // nothing without an "E" or with nothing after it.
    static std::optional<std::string> ExtractDefaultValue(std::string_view format);

    // The float times 100, moved 0.00001 away from zero when not 0, in general form.
    static std::string FormatPercentageFloat(std::string_view text);
    static std::string FormatPercentageStrFloat(std::string_view text);
    static std::string FormatPercentageStrFloat(float value);
    // The text is read as a float and truncated toward zero.
    static std::string FormatPercentageStrInt(std::string_view text);
    static std::string FormatPercentageStrInt(int value);
    // "N0" of an int, else of a float; an empty or blank text, or one that is not a
    // number, is returned as it was.
    static std::string FormatNumberPlacesStr(std::string_view text);
    // "N" + places of a float; unchanged when not a number.
    static std::string FormatNumberStr(std::string_view text, int places);

    // Composite formatting of texts: "{0}", "{1,-5}", "{{" and "}}"; a
    // format part after ":" does not apply to texts. Nothing on a malformed format,
    // and nothing when the result would be longer than MAX_TEXT_LENGTH. Placeholders
    // are replaced here, character by character: no C formatting function ever
    // sees the text, so "%s" or "%n" in it is only text.
    static std::optional<std::string> CompositeFormat(std::string_view format,
                                                      const std::vector<std::string>& args);

    // Unicode upper and lower case of UTF-8 text (Latin, Greek and Cyrillic letters;
    // bytes that are not UTF-8 are kept as they are).
    static std::string ToUpper(std::string_view text);
    static std::string ToLower(std::string_view text);
};
