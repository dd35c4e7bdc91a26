#pragma once
// An ordered table of named sprites (language flags, coin-pack icons). As an asset,
// "UI/Flags/LangSpriteMap" is UI/Flags/LangSpriteMap.json:
//   {"entries": [{"name": "EN", "sprite": {"asset": "UI/Flags/EN"}}, ...]}
// Sprites are found by position in the list or by name; a later entry with a name
// already used replaces the earlier one in the name lookup (the position lookup
// still sees both).
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Resources.h"
#include "shell/texts/SpriteEntry.h"

class SpriteMap : public engine::Asset {
public:
    std::vector<SpriteEntry> entries;

    template <class V>
    void Fields(V& v) {
        v("entries", entries);
    }

    // Null (logged) when the file is missing or a field is wrong.
    static std::shared_ptr<SpriteMap> LoadResource(const std::string& resourcePath);

    // (Re)builds the name lookup from the entries.
    void Init();
    // Null for an empty or unknown name; builds the lookup on first use.
    std::shared_ptr<engine::Sprite> GetSprite(std::string_view name) const;
    // Null for a position outside the entries.
    std::shared_ptr<engine::Sprite> GetSprite(int id) const;

private:
    // Built on first use, also through a const map.
    mutable std::map<std::string, std::shared_ptr<engine::Sprite>, std::less<>> map;
    mutable bool mapBuilt = false;
    void Build() const;
};
