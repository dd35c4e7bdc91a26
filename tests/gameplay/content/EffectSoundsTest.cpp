#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "content/EffectSounds.h"
#include "content/OggWriter.h"
#include "engine/audio/AudioClip.h"

namespace Content {
namespace {

// The committed sounds: every name the level plays and every clip of the interface's
// table, a few variants where the level picks one at random, each a short, audible,
// mono clip that the engine reads.
TEST(EffectSoundsTest, CommittedSoundsCoverTheLevelsEffectsAndTheClipTable) {
    EXPECT_GE(EffectSounds::LevelVariants("hit").size(), 3u);
    EXPECT_GE(EffectSounds::LevelVariants("explosion").size(), 2u);
    EXPECT_TRUE(EffectSounds::LevelVariants("nothing").empty());
    EXPECT_EQ(EffectSounds::InterfaceSounds().size(), 8u);  // SFX_VIDOR_BRAND .. SFX_UNLOCK

    std::vector<std::string> paths = EffectSounds::InterfaceSounds();
    for (const char* effect : {"hit", "explosion"})
        for (const auto& p : EffectSounds::LevelVariants(effect)) paths.push_back(p);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const std::string file = std::string(DG_ASSETS_DIR) + "/Resources/Sounds/" + path + ".ogg";
        ASSERT_TRUE(std::filesystem::exists(file)) << "run the build target \"sounds\"";
        EXPECT_LT(std::filesystem::file_size(file), 64u * 1024u);
        auto clip = engine::AudioClip::LoadFile(file);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_GT(clip->Length(), 0.1);
        EXPECT_LT(clip->Length(), 3.0);
        float peak = 0;
        for (int64_t f = 0; f < clip->Samples(); f++) peak = std::max(peak, std::fabs(clip->Sample(f, 0)));
        EXPECT_GT(peak, 0.2f);
        EXPECT_LE(peak, 1.0f);
        // Hits are heard at once: their first loud sample comes within 5 ms.
        if (path.find("hit_") != std::string::npos) {
            int64_t first = 0;
            while (first < clip->Samples() && std::fabs(clip->Sample(first, 0)) < 0.05f) first++;
            EXPECT_LT(first, clip->Frequency() / 200);
        }
    }
}

TEST(EffectSoundsTest, TheSoundsRenderToTheSameBytesEachTime) {
    auto a = EffectSounds::All(), b = EffectSounds::All();
    ASSERT_EQ(a.size(), b.size());
    std::set<std::vector<uint8_t>> distinct;
    for (size_t i = 0; i < a.size(); i++) {
        SCOPED_TRACE(a[i].path);
        OggWriter::Options options;
        options.mono = true;
        auto x = OggWriter::Encode(a[i].bus, options), y = OggWriter::Encode(b[i].bus, options);
        ASSERT_TRUE(x && y);
        EXPECT_EQ(*x, *y);
        EXPECT_TRUE(distinct.insert(*x).second) << "two sounds are the same";
    }
}

}  // namespace
}  // namespace Content
