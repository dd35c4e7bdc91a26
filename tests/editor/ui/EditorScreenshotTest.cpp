// The editor's program in a window on the test display, with a demo song and its chart open:
// the file, setup and transport panels are drawn, checked by colours only they use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "editor/EditorRig.h"
#include "engine/data/ImageDecoder.h"
#include "engine/store/AtomicFile.h"
#include "support/TempDataFolder.h"

namespace LevelEditor {
namespace {

// A decoded screenshot: rows follow one another and each pixel takes four bytes, so rgba has to
// hold width * height * 4 of them.
struct Shot {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    // The match is exact and leaves out the alpha byte, so a blended or smoothed pixel does not
    // count. x and y must lie inside the picture, as the index is not checked. In a shot 1280
    // wide, pixel (2, 1) starts at byte (1280 + 2) * 4 = 5128.
    bool Is(int x, int y, uint8_t r, uint8_t g, uint8_t b) const {
        const size_t i = (static_cast<size_t>(y) * width + x) * 4;
        return rgba[i] == r && rgba[i + 1] == g && rgba[i + 2] == b;
    }
    // Columns holding the colour, runs of neighbouring columns counted once.
    int Columns(uint8_t r, uint8_t g, uint8_t b) const {
        // Matches in columns 10, 11, 12 and 40 give 2. Height plays no part: two shapes one above
        // the other that share columns count once.
        int runs = 0;
        bool previous = false;
        for (int x = 0; x < width; ++x) {
            bool here = false;
            for (int y = 0; y < height && !here; ++y) here = Is(x, y, r, g, b);
            if (here && !previous) ++runs;
            previous = here;
        }
        return runs;
    }
};

// Runs the editor as a process of its own and returns the picture it saved. nullopt stands for a
// failed start, a non-zero exit, and a missing or undecodable picture alike; the program's output
// is thrown away, so the caller cannot tell which. tab goes into the command unquoted and also
// names the file, so it must be a single plain word.
std::optional<Shot> RunEditor(
    const std::string& tab, const testsupport::TempFolder& dir,
    const std::string& music = std::string(DG_DEMO_SONGS) + "/demo_song_1/demo_song_1.ogg",
    const std::string& level = std::string(DG_DEMO_SONGS) + "/demo_song_1/normal.txt", int frames = 20) {
    const std::string png = dir.File(tab + ".png");
    const std::string command = std::string("\"") + DG_EDITOR_PROGRAM + "\" --music \"" + music +
                                "\" --level \"" + level + "\" --tab " + tab + " --frames " +
                                std::to_string(frames) + " --screenshot \"" + png + "\" --data-dir \"" +
                                dir.path() + "\" > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    auto bytes = engine::AtomicFile::ReadBytes(png);
    if (!bytes) return std::nullopt;
    auto image = engine::ImageDecoder::Decode(*bytes);
    if (!image) return std::nullopt;
    // Set DG_KEEP_SCREENSHOTS to a folder to get a copy outside the temporary one. Both tests open
    // the compose tab, so the later one replaces editor-compose.png.
    if (const char* keep = std::getenv("DG_KEEP_SCREENSHOTS")) {
        engine::AtomicFile::Write(std::string(keep) + "/editor-" + tab + ".png", *bytes);
    }
    return Shot{image->width, image->height, std::move(image->rgba)};
}

TEST(EditorScreenshotTest, PanelsWithADemoSongOpen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    testsupport::TempFolder dir;
    struct Colour {
        const char* what;
        uint8_t r, g, b;
        int minColumns;  // 0: the colour must not be there
    };
    const Colour transport{"the transport's play-position marker", 255, 210, 80, 1};
    const Colour status{"the file panel's green line: both files opened", 140, 230, 140, 1};
    // About 27 markers 47 pixels apart would fit across 1280 pixels; asking for 20 leaves room for
    // a strip narrower than the window.
    const Colour beats{"the setup strip's beat markers, one every 47 pixels at 128 bpm", 190, 200, 220, 20};
    const Colour playLine{"the play line", 255, 90, 70, 1};
    const Colour points{"point notes", 250, 200, 60, 2};
    const Colour road{"road pieces", 50, 100, 140, 1};
    struct Case {
        const char* tab;
        std::vector<Colour> shown, hidden;
    };
    const Case cases[] = {
        {"file", {transport, status}, {beats, points}},
        {"setup", {transport, beats, playLine}, {status, points}},
        {"compose", {transport, points, road, playLine}, {status, beats}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tab);
        const std::optional<Shot> shot = RunEditor(c.tab, dir);
        ASSERT_TRUE(shot) << "the editor did not run or save its screenshot";
        EXPECT_EQ(shot->width, 1280);
        EXPECT_EQ(shot->height, 800);
        for (const Colour& k : c.shown) EXPECT_GE(shot->Columns(k.r, k.g, k.b), k.minColumns) << k.what;
        // A single matching pixel anywhere in the window fails this, and minColumns is not looked
        // at. A panel that starts to use one of these colours will therefore break the tabs that
        // list it as hidden.
        for (const Colour& k : c.hidden) EXPECT_EQ(shot->Columns(k.r, k.g, k.b), 0) << k.what;
    }
}

TEST(EditorScreenshotTest, TheComposeTabWithEveryTrack) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    testsupport::TempFolder dir;
    // A short song that swells, so its value curve has bars (a run of set length waits for
    // the analysis); a level with every kind of object in view.
    const std::string song = dir.File("swell.wav");
    // The sine's amplitude is t / 6: 0.5 at 3 s and close to 1 at the end.
    testing::EditorRig::WriteWav(song, 6.0, 8000,
                                 [](double t) { return (t / 6.0) * std::sin(2 * M_PI * 220 * t); });
    const std::string level = dir.File("level.txt");
    // The stream is a temporary, destroyed at the end of this statement, so the level is flushed
    // and closed before the editor is started to read it.
    std::ofstream(level) << "[Beats]\n0,120\n[Notes]\n500,point,0,0\n1000,line,1,1\n1500,line,2,1,end\n"
                            "2000,obstacle,1,0\n[Events]\n750,checkpoint\n[Tracks]\nStraight,3\n";
    const std::optional<Shot> shot = RunEditor("compose", dir, song, level);
    ASSERT_TRUE(shot) << "the editor did not run or save its screenshot";
    struct Colour {
        const char* what;
        uint8_t r, g, b;
    };
    const Colour shown[] = {
        {"a point note", 250, 200, 60},          {"line notes", 80, 170, 255},
        {"the hold line's dots", 120, 200, 255}, {"an obstacle", 230, 70, 70},
        {"a checkpoint", 170, 110, 230},         {"road pieces", 50, 100, 140},
        {"the value curve", 90, 160, 120},       {"beat lines", 170, 180, 200},
        {"the play line", 255, 90, 70},
    };
    for (const Colour& k : shown) EXPECT_GE(shot->Columns(k.r, k.g, k.b), 1) << k.what;
}

}  // namespace
}  // namespace LevelEditor
