/*
 * Looks up a key from the back, so that the last repeat wins.
 */
#include "engine/data/IniData.h"

namespace engine {

const std::string* IniData::Section::Get(std::string_view key) const {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->key == key) return &it->value;
    }
    return nullptr;
}

}  // namespace engine
