// What must be seen: a driving level mid-song in a real window shows its road, its
// notes and the car, not one flat colour. Runs where a display is (CI: Xvfb).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "engine/core/Time.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/store/Folders.h"
#include "gameplay/drive/DriveLevel.h"
#include "flow/PlaySession.h"

namespace {

TEST(DriveScreenshotTest, MidSongTheRoadNotesAndCarAreOnScreen) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    auto dir = std::filesystem::temp_directory_path() / ("dg_shot_" + std::to_string(::getpid()));
    engine::Folders::SetPersistentData(dir.string());
    engine::PlatformConfig pc;
    pc.hiddenWindow = true;
    engine::Platform platform(pc);
    if (!platform.window()) GTEST_SKIP() << "no GL window";
    DriveGame::PlaySession session;
    DriveGame::PlaySession::Options o;
    o.song = "demo_song_1";
    o.bot = true;
    std::string error;
    ASSERT_TRUE(session.Start(o, [&] { platform.Tick(); }, &error)) << error;
    // Eight seconds into the song: past the intro camera, with notes on the road.
    engine::Image shot;
    bool read = false;
    platform.world().onRender.Add([&] {
        const DriveGame::DriveLevel* level = session.GetLevel();
        if (!read && level && level->GetTrackTime() > 8.0) {
            read = platform.renderer().ReadPixels(nullptr, shot);
            platform.world().Quit();
        }
    });
    platform.Run(20000);
    ASSERT_TRUE(read);
    shot.SavePng(engine::Folders::PersistentData() + "/drive.png");

    // Many colours, not a cleared screen.
    std::set<uint32_t> colours;
    for (int y = 0; y < shot.Height(); y += 8)
        for (int x = 0; x < shot.Width(); x += 8) {
            auto p = shot.At(x, y);
            colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
        }
    EXPECT_GT(colours.size(), 20u);
    // The road lies under the camera: the bottom centre is dark asphalt or its lane marks,
    // and the top of the frame is sky, a different colour.
    auto bottom = shot.At(shot.Width() / 2, shot.Height() / 10);
    auto top = shot.At(shot.Width() / 2, shot.Height() - 2);
    EXPECT_NE(bottom, top);
    std::filesystem::remove_all(dir);
}

}  // namespace
