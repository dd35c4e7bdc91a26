// The content check of every shipped chart, on what ships: its targets stand where the
// bundle's own Ogg is heard to start a sound (aubio's default onset detector, as
// `aubioonset` runs it), and nothing stands in the car's way before it has met the road.
// One case a song, so ctest checks the songs side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "content/ChartMaker.h"
#include "content/OnsetDetector.h"
#include "gameplay/content/ContentFiles.h"
#include "support/TempDataFolder.h"

namespace Content {
namespace {

using Music::HitType;

constexpr double kOnsetToleranceMs = 30;
constexpr double kLeastOnsetShare = 0.95;

// The bundle's music written out, as a player's copy of the song would be.
std::string WriteMusic(const engine::ZipArchive& zip, const testsupport::TempFolder& folder) {
    auto music = zip.Read("music");
    EXPECT_TRUE(music);
    const std::string path = folder.File("music.ogg");
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(music ? music->data() : nullptr),
               music ? static_cast<std::streamsize>(music->size()) : 0);
    return path;
}

class ShippedChartCheck : public ::testing::TestWithParam<std::string> {};

TEST_P(ShippedChartCheck, TargetsStandOnHeardOnsetsAndTheStartIsClear) {
    const std::string& name = GetParam();
    auto zip = ContentTest::ShippedBundle(name);
    ASSERT_TRUE(zip);
    testsupport::TempFolder folder("chart-check");
    std::string error;
    auto heard = OnsetDetector::Detect(WriteMusic(*zip, folder), &error);
    ASSERT_TRUE(heard) << error;
    ASSERT_FALSE(heard->empty());

    for (auto d : ChartMaker::ALL) {
        SCOPED_TRACE(std::string(ChartMaker::Name(d)));
        auto map = ContentTest::ReadChart(zip->ReadText(ChartMaker::Name(d)).value_or(""));
        std::vector<int> targets;
        int firstObstacle = -1;
        for (const auto& n : map.hitObjects) {
            if (n.Type != HitType::obstacle)
                targets.push_back(n.Time);
            else if (firstObstacle < 0)
                firstObstacle = n.Time;
        }
        ASSERT_GE(targets.size(), static_cast<size_t>(ChartMaker::SAFE_START_TARGETS));
        const double share = OnsetDetector::ShareNear(targets, *heard, kOnsetToleranceMs);
        EXPECT_GE(share, kLeastOnsetShare) << "targets off what is heard";
        // Nothing to steer round before the car has met the road: 8 s and 4 targets.
        ASSERT_GE(firstObstacle, 0) << "no obstacle at all";
        EXPECT_GE(firstObstacle, ChartMaker::SAFE_START_MS);
        EXPECT_GT(firstObstacle, targets[ChartMaker::SAFE_START_TARGETS - 1]);
        std::printf("%s %-11s targets %4zu, %5.1f %% on heard onsets, first obstacle at %6.3f s\n",
                    name.c_str(), std::string(ChartMaker::Name(d)).c_str(), targets.size(), 100 * share,
                    firstObstacle / 1000.0);
    }
}

INSTANTIATE_TEST_SUITE_P(Songs, ShippedChartCheck, ::testing::ValuesIn(ContentTest::ShippedSongs()),
                         [](const auto& info) { return info.param; });

// The detector hears what the command-line tool hears in the same file; without the tool
// (scripts/setup installs it) there is nothing to compare with.
TEST(OnsetDetectorTest, FindsWhatAubioonsetFinds) {
    if (std::system("command -v aubioonset > /dev/null 2>&1") != 0) GTEST_SKIP() << "no aubioonset";
    auto zip = ContentTest::ShippedBundle("demo_song_2");
    ASSERT_TRUE(zip);
    testsupport::TempFolder folder("onset-check");
    const std::string music = WriteMusic(*zip, folder), listing = folder.File("onsets.txt");
    ASSERT_EQ(std::system(("aubioonset -i '" + music + "' > '" + listing + "' 2> /dev/null").c_str()), 0);
    std::vector<double> tool;
    std::ifstream in(listing);
    for (double t; in >> t;) tool.push_back(t);
    auto ours = OnsetDetector::Detect(music);
    ASSERT_TRUE(ours);
    ASSERT_EQ(ours->size(), tool.size());
    for (size_t i = 0; i < tool.size(); i++) EXPECT_NEAR((*ours)[i], tool[i], 1e-5) << i;
}

TEST(OnsetDetectorTest, RefusesWhatIsNotAudioAndCountsNearTimes) {
    testsupport::TempFolder folder("onset-bad");
    std::string error;
    EXPECT_FALSE(OnsetDetector::Detect(folder.File("missing.ogg"), &error));
    EXPECT_NE(error.find("missing.ogg"), std::string::npos) << error;
    std::ofstream(folder.File("text.ogg")) << "not audio at all";
    EXPECT_FALSE(OnsetDetector::Detect(folder.File("text.ogg"), &error));

    const std::vector<double> onsets = {1.0, 2.0, 3.5};
    EXPECT_DOUBLE_EQ(OnsetDetector::ShareNear({}, onsets, 30), 1.0);
    // 975 and 2025 ms lie within 30 ms; 3450 and 10 ms do not.
    EXPECT_DOUBLE_EQ(OnsetDetector::ShareNear({975, 2025, 3450, 10}, onsets, 30), 0.5);
    EXPECT_FALSE(OnsetDetector::Near(1000, {}, 30));
}

}  // namespace
}  // namespace Content
