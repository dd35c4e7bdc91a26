#pragma once
// What IniParser gives back: the keys before the first section header, then every
// section in file order. Nothing is merged or dropped, so callers see repeats: the
// catalogue reader refuses a repeated item name, and the localisation records a
// repeated text id at its last position.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class IniData {
public:
    struct Entry {
        std::string key;
        std::string value;
        int line = 0;  // 1-based line of the text
    };

    struct Section {
        std::string name;            // empty for the global keys
        int line = 0;                // line of the header; 0 for the global keys
        std::vector<Entry> entries;  // file order, repeats kept

        // The value of the last entry with that key (exact match); null when absent.
        const std::string* Get(std::string_view key) const;
    };

    Section global;                 // keys before the first section header
    std::vector<Section> sections;  // file order, repeated names kept
    std::vector<int> skippedLines;  // lines that were neither blank, comment, header nor key=value
};

}  // namespace engine
