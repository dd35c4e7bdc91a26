/*
 * Checks the two ways to find a sprite in a SpriteMap, by name through a lookup table and by
 * position in the entries, first on a map built by hand and then on the flag map loaded from
 * resources. The table is built on first use and then kept, so entries added later are found by
 * name only after Init. Misses return null without logging, whereas loading a map that doesn't
 * exist does log.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"
#include "shell/texts/SpriteMap.h"

namespace {

std::shared_ptr<engine::Sprite> MakeSprite() {
    return engine::Sprite::Create(engine::Texture::FromPixels(1, 1, std::vector<uint8_t>(4, 255)));
}

TEST(SpriteMapTest, LooksUpByNameAndPosition) {
    auto a = MakeSprite(), b = MakeSprite(), c = MakeSprite();
    SpriteMap map;
    map.entries = {{"coin", a}, {"gem", b}, {"coin", c}};
    // Built on first use; a repeated name takes the later entry.
    EXPECT_EQ(map.GetSprite("coin"), c);
    EXPECT_EQ(map.GetSprite("gem"), b);
    engine::LogCapture log;
    EXPECT_EQ(map.GetSprite("unknown"), nullptr);
    EXPECT_EQ(map.GetSprite(""), nullptr);
    EXPECT_EQ(log.Lines().size(), 0u);
    EXPECT_EQ(map.GetSprite(0), a);
    // Position ignores names: both "coin" entries can be reached, at 0 and at 2.
    EXPECT_EQ(map.GetSprite(2), c);
    EXPECT_EQ(map.GetSprite(3), nullptr);
    EXPECT_EQ(map.GetSprite(-1), nullptr);
    // Init rebuilds the lookup from the entries as they are now.
    map.entries.push_back({"star", a});
    // The table dates from the first lookup above, before "star" was added.
    EXPECT_EQ(map.GetSprite("star"), nullptr);
    map.Init();
    EXPECT_EQ(map.GetSprite("star"), a);
}

TEST(SpriteMapTest, TheFlagMapLoadsInLanguageOrder) {
    engine::Log::SetStderr(false);
    auto map = engine::Resources::Load<SpriteMap>("UI/Flags/LangSpriteMap");
    ASSERT_TRUE(map);
    ASSERT_EQ(map->entries.size(), 10u);
    EXPECT_EQ(map->entries[0].name, "EN");
    for (const SpriteEntry& e : map->entries) {
        SCOPED_TRACE(e.name);
        ASSERT_TRUE(e.sprite);
        EXPECT_EQ(e.sprite->rect.width, 60);
        EXPECT_EQ(e.sprite->rect.height, 40);
        // Holds only if no name repeats, since a repeated one would give the later entry's sprite.
        EXPECT_EQ(map->GetSprite(e.name), e.sprite);
    }
    engine::LogCapture log;
    EXPECT_EQ(engine::Resources::Load<SpriteMap>("UI/Flags/NoSuchMap"), nullptr);
    EXPECT_TRUE(log.Contains("NoSuchMap"));
    engine::Log::SetStderr(true);
}

}  // namespace
