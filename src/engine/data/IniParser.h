#pragma once
// INI-style texts: the game data archive's catalogues and the language texts, both
// written with comment marker "#" and sections "{" name "}".
//
// The dialect, chosen so that every catalogue and language text of ours reads as meant:
//  - Lines end at "\n", "\r\n" or a lone "\r". A UTF-8 byte-order mark at the very start
//    is dropped. Bytes are otherwise taken as they stand (no unescaping).
//  - Surrounding white space (space, tab, \v, \f) is trimmed from every line, and again
//    from keys, values and section names.
//  - Blank lines are skipped.
//  - A comment is a line whose first non-blank text is the comment marker. There are no
//    inline comments: a marker after other text belongs to the value, because language
//    texts carry colour tags such as "<color=#FF8000>" and catalogue values such as
//    "#" + RRGGBB.
//  - A section header is a line that starts with the section start marker and ends with
//    the section end marker; the name is what lies between. Headers are recognised
//    before key=value, so "{a=b}" is a section named "a=b". An empty name is kept as a
//    section named "" for the caller to judge.
//  - Any other line is split at its first "=": the key before, the value after (a value
//    may hold further "="). A key may have an empty value.
//  - A line without "=", or with nothing before it, is not an entry: it is skipped and
//    its number listed in IniData::skippedLines, so a caller can log it. Dropping one bad
//    line keeps the rest of a language text usable. A broken header such as "{intro} #"
//    is skipped too, and the keys after it then land in the previous section, so a reader
//    that cannot afford a wrong item (the catalogues) should refuse a text with skipped
//    lines.
//  - Keys before the first header are global. Repeated keys and repeated section names
//    are all kept in file order; Section::Get answers with the last value of a key.
//  - Keys, section names and markers match exactly (case matters).
// An empty comment marker turns comments off; an empty start or end marker turns
// sections off. Parsing never fails; its cost is linear in the text.
#include <string>
#include <string_view>

#include "engine/data/IniData.h"

namespace engine {

class IniParser {
public:
    IniParser(std::string commentMarker, std::string sectionStart, std::string sectionEnd);

    IniData Parse(std::string_view text) const;

private:
    std::string comment_;
    std::string sectionStart_;
    std::string sectionEnd_;
};

}  // namespace engine
